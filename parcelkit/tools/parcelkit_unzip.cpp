// parcelkit-unzip: a small front end to VNTUnzipper.
//
//   parcelkit-unzip list ARCHIVE             one line per entry
//   parcelkit-unzip extract ARCHIVE [FOLDER] [--flatten]
//   parcelkit-unzip search PATTERN           names matching a wildcard pattern
//
// Log records go to standard error (or VANTO_LOG_FILE); --quiet drops them.
// Exit status 0 on success, 1 on failure, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "parcelkit/VNTUnzipper.h"
#include "vantoutilities/VNTLog.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: parcelkit-unzip [--quiet] list ARCHIVE\n"
               "       parcelkit-unzip [--quiet] extract ARCHIVE [FOLDER] [--flatten]\n"
               "       parcelkit-unzip [--quiet] search PATTERN\n");
  return 2;
}

int list(const char* archive) {
  VNTUnzipper unzipper;
  if (!unzipper.openZip(archive)) return 1;
  const unsigned count = unzipper.getFileCount();
  std::printf("%u entries\n", count);
  for (unsigned i = 0; i < count; ++i) {
    UZ_FileInfo info;
    if (!unzipper.getFileInfo(i, info)) return 1;
    std::printf("%10lu %10lu  method %lu  %s%s\n", info.uncompressedSize, info.compressedSize,
                info.compressionMethod, info.fileName, info.isFolder ? "  (folder)" : "");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool flatten = false;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--quiet") {
      VNTLog::setSink([](const VNTLogRecord&) {});
    } else if (a == "--flatten") {
      flatten = true;
    } else {
      rest.push_back(a);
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
    VNTSmrPtr<VNTValSlist<VNTString>> names = VNTUnzipper::searchFile(rest[1].c_str(), errorText, errorCode);
    VNTValSlist<VNTString>::Cursor cursor(*names);
    while (cursor.next()) std::printf("%s\n", cursor.value().data());
    if (errorCode != 0) {
      std::fprintf(stderr, "%s (code 0x%x)\n", errorText.data(), errorCode);
      return 1;
    }
    return 0;
  }
  return usage();
}
