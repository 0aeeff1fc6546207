// parcelkit-tool: a small front end to ParcelKit.
//
//   parcelkit-tool list ARCHIVE             one line per entry
//   parcelkit-tool extract ARCHIVE [FOLDER] [--flatten]
//   parcelkit-tool search PATTERN           names matching a wildcard pattern
//   parcelkit-tool zip ARCHIVE FILE...      a new archive of the files, by bare name
//   parcelkit-tool manifest FOLDER/         the folder's .lst manifest and the names it lists
//
// Log records go to standard error (or VANTO_LOG_FILE); --quiet drops them.
// Arguments are taken in UTF-8 and handed to ParcelKit in the process's ANSI
// code page, which is UTF-8 once the program's manifest declares it; an
// argument that code page cannot hold fails before anything is done. Names
// are printed in UTF-8.
// Exit status 0 on success, 1 on failure, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipUtilityHelper.h"
#include "parcelkit/VNTZipper.h"
#include "platform/program_arguments.h"
#include "platform/text.h"
#include "vantoutilities/VNTLog.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: parcelkit-tool [--quiet] list ARCHIVE\n"
               "       parcelkit-tool [--quiet] extract ARCHIVE [FOLDER] [--flatten]\n"
               "       parcelkit-tool [--quiet] search PATTERN\n"
               "       parcelkit-tool [--quiet] zip ARCHIVE FILE...\n"
               "       parcelkit-tool [--quiet] manifest FOLDER/\n");
  return 2;
}

// A text from ParcelKit, in the ANSI code page, as UTF-8 for printing.
std::string printable(const char* text) {
  std::string utf8;
  return platform::ansiToUtf8(text, utf8) ? utf8 : std::string(text);
}

int list(const char* archive) {
  VNTUnzipper unzipper;
  if (!unzipper.openZip(archive)) return 1;
  const unsigned count = unzipper.getFileCount();
  std::printf("%u entries\n", count);
  // One walk from the first entry to the last: looking each entry up by its
  // index would start from the first entry every time.
  unsigned listed = 0;
  for (bool more = count > 0 && unzipper.gotoFirstFile(nullptr); more;
       more = unzipper.gotoNextFile(nullptr)) {
    UZ_FileInfo info;
    if (!unzipper.getFileInfo(info)) return 1;
    ++listed;
    std::printf("%10lu %10lu  method %lu  %s%s\n", info.uncompressedSize, info.compressedSize,
                info.compressionMethod, printable(info.fileName).c_str(), info.isFolder ? "  (folder)" : "");
  }
  return listed == count ? 0 : 1;
}

int printNames(const VNTSmrPtr<VNTValSlist<VNTString>>& names) {
  VNTValSlist<VNTString>::Cursor cursor(*names);
  while (cursor.next()) std::printf("%s\n", printable(cursor.value().data()).c_str());
  return 0;
}

int zip(const std::string& archive, const std::vector<std::string>& files) {
  VNTSmrPtr<VNTValSlist<VNTString>> list(new VNTValSlist<VNTString>());
  for (const std::string& f : files) list->append(f.c_str());
  VNTZipper zipper;
  if (!zipper.openZip(archive.c_str(), false)) return 1;
  const bool added = zipper.addFilesToZip(list);
  const bool closed = zipper.closeZip();
  return added && closed ? 0 : 1;
}

int manifest(const char* folder) {
  VNTString errorText;
  unsigned errorCode = 0;
  const VNTString lstFile = VNTZipUtilityHelper::getListFile(folder, errorText, errorCode);
  if (errorCode == 0) {
    std::printf("manifest %s\n", printable(lstFile.data()).c_str());
    printNames(VNTZipUtilityHelper::getPackageFileNames(errorText, lstFile, errorCode));
  }
  if (errorCode != 0) {
    std::fprintf(stderr, "%s (code 0x%x)\n", printable(errorText.data()).c_str(), errorCode);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // UTF-8 on every system (on Windows from the wide command line, not the ANSI argv).
  platform::ProgramArguments arguments(argc, argv);
  const std::vector<std::string> args(arguments.vector() + (arguments.count() > 0 ? 1 : 0),
                                      arguments.vector() + arguments.count());
  bool flatten = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--quiet") {
      VNTLog::setSink([](const VNTLogRecord&) {});
    } else if (a == "--flatten") {
      flatten = true;
    } else {
      std::string ansi;
      if (!platform::utf8ToAnsi(a, ansi)) {
        std::fprintf(stderr,
                     "parcelkit-tool: the ANSI code page of this process cannot hold the argument %s\n",
                     a.c_str());
        return 1;
      }
      rest.push_back(ansi);
    }
  }
  if (rest.size() < 2) return usage();
  const std::string& command = rest[0];
  if (command == "list" && rest.size() == 2) return list(rest[1].c_str());
  if (command == "extract" && rest.size() <= 3) {
    if (rest.size() == 3) return VNTUnzipper::unzip(rest[1].c_str(), rest[2].c_str(), flatten) ? 0 : 1;
    VNTUnzipper unzipper(rest[1].c_str());
    return unzipper.unzip(flatten) ? 0 : 1;
  }
  if (command == "search" && rest.size() == 2) {
    VNTString errorText;
    unsigned errorCode = 0;
    printNames(VNTUnzipper::searchFile(rest[1].c_str(), errorText, errorCode));
    if (errorCode != 0) {
      std::fprintf(stderr, "%s (code 0x%x)\n", printable(errorText.data()).c_str(), errorCode);
      return 1;
    }
    return 0;
  }
  if (command == "zip" && rest.size() >= 3) return zip(rest[1], {rest.begin() + 2, rest.end()});
  if (command == "manifest" && rest.size() == 2) return manifest(rest[1].c_str());
  return usage();
}
