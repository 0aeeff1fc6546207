// parcelkit-tool: a small front end to ParcelKit.
//
//   parcelkit-tool list ARCHIVE             one line per entry
//   parcelkit-tool extract ARCHIVE [FOLDER] [--flatten]
//   parcelkit-tool search PATTERN           names matching a wildcard pattern
//   parcelkit-tool zip ARCHIVE FILE...      a new archive of the files, by bare name
//   parcelkit-tool manifest FOLDER/         the folder's .lst manifest and the names it lists
//   parcelkit-tool --help | --version
//
// -j N zips or extracts with N threads (as many as the machine has cores by
// default; -j 1: all on one thread); the archive, the extracted tree and the log
// are the same either way.
// Log records go to standard error (or VANTO_LOG_FILE); --quiet drops them. extract and
// zip show their progress on standard error when it is a terminal, or with --progress.
// Arguments are taken in UTF-8 and handed to ParcelKit in the process's ANSI
// code page, which is UTF-8 once the program's manifest declares it; an
// argument that code page cannot hold fails before anything is done. Names
// are printed in UTF-8.
// Exit status 0 on success, 1 on failure, 2 on a usage error.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "archive_diagnosis.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipUtilityHelper.h"
#include "parcelkit/VNTZipper.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/program_arguments.h"
#include "platform/standard_options.h"
#include "platform/text.h"
#include "progress.h"
#include "vantoutilities/VNTLog.h"

namespace {

using parcelkit_tool::Progress;

const char kUsage[] =
    "usage: parcelkit-tool [--quiet] list ARCHIVE\n"
    "       parcelkit-tool [--quiet] [--progress] [-j N] extract ARCHIVE [FOLDER] [--flatten]\n"
    "       parcelkit-tool [--quiet] search PATTERN\n"
    "       parcelkit-tool [--quiet] [--progress] [-j N] zip ARCHIVE FILE...\n"
    "       parcelkit-tool [--quiet] manifest FOLDER/\n"
    "       parcelkit-tool --help | --version\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool quiet = false;
bool progressAsked = false;
// Threads that zip or extract: the machine's cores unless -j says otherwise.
unsigned workers = std::thread::hardware_concurrency() == 0 ? 1 : std::thread::hardware_concurrency();
// The progress line in force, so that a log line first takes it off the screen.
Progress* activeProgress = nullptr;

// The log's own line for a record, where its default sink writes it; the
// progress line is taken off the screen first.
void writeLogLine(const VNTLogRecord& record) {
  if (activeProgress) activeProgress->clearLine();
  VNTLog::writeDefault(record);
}

// A UTF-8 argument as ParcelKit takes it, in the ANSI code page; main has
// refused every argument that code page cannot hold.
std::string ansi(const std::string& utf8) {
  std::string text;
  platform::utf8ToAnsi(utf8, text);
  return text;
}

// A text from ParcelKit, in the ANSI code page, as UTF-8 for printing.
std::string printable(const char* text) {
  std::string utf8;
  return platform::ansiToUtf8(text, utf8) ? utf8 : std::string(text);
}

// The archive opened, or a line saying why it did not.
bool openArchive(VNTUnzipper& unzipper, const std::string& archive) {
  if (unzipper.openZip(ansi(archive).c_str())) return true;
  std::fprintf(stderr, "parcelkit-tool: %s: %s\n", archive.c_str(),
               parcelkit_tool::describeOpenFailure(archive).c_str());
  return false;
}

int list(const std::string& archive) {
  VNTUnzipper unzipper;
  if (!openArchive(unzipper, archive)) return 1;
  unzipper.setWorkers(workers);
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

// Extracts every entry. The library extracts the whole archive in one call and logs
// "NDU: Unzipping " as each entry starts, which is where the progress moves on.
int extract(const std::string& archive, const std::string* folder, bool flatten) {
  VNTUnzipper unzipper;
  if (!openArchive(unzipper, archive)) return 1;
  unzipper.setWorkers(workers);
  std::vector<std::uint64_t> sizes;
  std::uint64_t totalBytes = 0;
  const bool counted = Progress::shownFor(progressAsked);
  for (bool more = counted && unzipper.getFileCount() > 0 && unzipper.gotoFirstFile(nullptr); more;
       more = unzipper.gotoNextFile(nullptr)) {
    UZ_FileInfo info;
    sizes.push_back(unzipper.getFileInfo(info) ? info.uncompressedSize : 0);
    totalBytes += sizes.back();
  }
  Progress progress(progressAsked, "entries", static_cast<unsigned>(sizes.size()), totalBytes);
  unsigned started = 0;
  std::uint64_t bytesDone = 0;
  if (progress.shown()) {
    activeProgress = &progress;
    VNTLog::setSink([&](const VNTLogRecord& record) {
      if (std::strcmp(record.tag.data(), "NDU: Unzipping ") == 0) {
        if (started > 0 && started <= sizes.size()) bytesDone += sizes[started - 1];
        ++started;
        progress.update(started - 1, bytesDone);
      }
      if (!quiet) writeLogLine(record);
    });
  }
  const bool done = folder ? unzipper.unzipTo(ansi(*folder).c_str(), flatten) : unzipper.unzip(flatten);
  if (progress.shown()) {
    if (done) progress.update(static_cast<unsigned>(sizes.size()), totalBytes);
    progress.finish();
    activeProgress = nullptr;
    VNTLog::setSink(quiet ? VNTLog::Sink([](const VNTLogRecord&) {}) : VNTLog::Sink());
  }
  return done ? 0 : 1;
}

// The size of an ordinary file, or false for anything else (missing, a folder).
bool ordinaryFileSize(const std::string& path, std::uint64_t& size) {
  std::uint32_t attributes = 0;
  if (platform::fileAttributes(path, attributes) != platform::kErrorSuccess ||
      (attributes & platform::kFileAttributeDirectory)) {
    return false;
  }
  platform::File file;
  return file.open(path, platform::FileAccess::read, platform::FileShare::readWrite,
                   platform::FileDisposition::openExisting) == platform::kErrorSuccess &&
         file.size(size) == platform::kErrorSuccess;
}

// Adds the files in order, stopping at the first that fails, as addFilesToZip does,
// one at a time so that the progress can follow. An archive that would hold nothing is
// not left behind.
int zip(const std::string& archive, const std::vector<std::string>& files) {
  std::vector<std::uint64_t> sizes;
  std::vector<bool> ordinary;
  std::uint64_t totalBytes = 0;
  bool anyFile = false;
  for (const std::string& f : files) {
    std::uint64_t size = 0;
    const bool isOrdinary = !f.empty() && ordinaryFileSize(f, size);
    anyFile = anyFile || isOrdinary;
    sizes.push_back(size);
    ordinary.push_back(isOrdinary);
    totalBytes += size;
  }
  if (!anyFile) {
    // Nothing could be added: the zipper is never opened, so a file of the archive's
    // name keeps what it holds.
    std::fprintf(stderr, "parcelkit-tool: %s: nothing to add (no FILE is an ordinary file)\n", archive.c_str());
    return 1;
  }
  VNTZipper zipper;
  if (!zipper.openZip(ansi(archive).c_str(), false)) {
    std::fprintf(stderr, "parcelkit-tool: %s: cannot be created\n", archive.c_str());
    return 1;
  }
  zipper.setWorkers(workers);
  Progress progress(progressAsked, "files", static_cast<unsigned>(files.size()), totalBytes);
  activeProgress = &progress;
  progress.update(0, 0);
  unsigned added = 0;
  std::uint64_t bytesDone = 0;
  bool failed = false;
  // With workers the files go in runs of ordinary files, so that the workers
  // have entries to deflate ahead: each run starts the threads anew and ends
  // when its slowest entry does, so runs are as long as the progress line
  // allows (every stretch of ordinary files in one run when no line is shown;
  // else up to 64 files or 32 MiB per worker, so that the line still moves).
  // A file found not to be an ordinary file goes alone, so that a failure names it.
  const bool shown = progress.shown();
  const std::size_t runFiles = workers <= 1 ? 1 : shown ? std::size_t(workers) * 64 : files.size();
  const std::uint64_t runBytes = shown ? std::uint64_t(workers) * 32 * 1024 * 1024 : ~std::uint64_t(0);
  for (std::size_t i = 0; i < files.size() && !failed;) {
    if (files[i].empty()) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (ordinary[i]) {
      std::uint64_t bytes = sizes[i];
      while (end < files.size() && end - i < runFiles && bytes < runBytes && ordinary[end] &&
             !files[end].empty()) {
        bytes += sizes[end++];
      }
    }
    bool ok;
    if (end - i == 1) {
      ok = zipper.addFileToZip(ansi(files[i]).c_str());
    } else {
      VNTSmrPtr<VNTValSlist<VNTString>> list(new VNTValSlist<VNTString>());
      for (std::size_t k = i; k < end; ++k) list->append(ansi(files[k]).c_str());
      ok = zipper.addFilesToZip(list);
    }
    if (!ok) {
      progress.clearLine();
      if (end - i == 1) {
        std::fprintf(stderr, "parcelkit-tool: %s: cannot be added\n", files[i].c_str());
      } else {
        std::fprintf(stderr, "parcelkit-tool: one of %s to %s cannot be added\n", files[i].c_str(),
                     files[end - 1].c_str());
      }
      failed = true;
      break;
    }
    for (; i < end; ++i) {
      ++added;
      bytesDone += sizes[i];
    }
    progress.update(static_cast<unsigned>(i), bytesDone);
  }
  progress.finish();
  activeProgress = nullptr;
  const bool closed = zipper.closeZip();
  if (added == 0) {
    // An archive of no entries is no use to anyone: take it away again.
    if (closed) platform::deleteFile(archive);
    std::fprintf(stderr, "parcelkit-tool: %s: nothing added, no archive written\n", archive.c_str());
    return 1;
  }
  if (!closed) std::fprintf(stderr, "parcelkit-tool: %s: cannot be written\n", archive.c_str());
  return !failed && closed ? 0 : 1;
}

int manifest(const std::string& folder) {
  VNTString errorText;
  unsigned errorCode = 0;
  const VNTString lstFile = VNTZipUtilityHelper::getListFile(ansi(folder).c_str(), errorText, errorCode);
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
  switch (platform::standardOption(arguments.count(), arguments.vector())) {
    case platform::StandardOption::help: std::fputs(kUsage, stdout); return 0;
    case platform::StandardOption::version: std::printf("parcelkit-tool %s\n", SUITE_VERSION); return 0;
    case platform::StandardOption::none: break;
  }
  const std::vector<std::string> args(arguments.vector() + (arguments.count() > 0 ? 1 : 0),
                                      arguments.vector() + arguments.count());
  bool flatten = false;
  std::vector<std::string> rest;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& a = args[at];
    if (a.compare(0, 2, "-j") == 0) {
      // -j N or -jN: a whole number from 1 on.
      const std::string count = a.size() > 2 ? a.substr(2) : at + 1 < args.size() ? args[++at] : std::string();
      if (count.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string::npos ||
          std::stoul(count) == 0) {
        return usage();
      }
      workers = static_cast<unsigned>(std::stoul(count));
    } else if (a == "--quiet") {
      quiet = true;
      VNTLog::setSink([](const VNTLogRecord&) {});
    } else if (a == "--progress") {
      progressAsked = true;
    } else if (a == "--flatten") {
      flatten = true;
    } else {
      std::string held;
      if (!platform::utf8ToAnsi(a, held)) {
        std::fprintf(stderr,
                     "parcelkit-tool: the ANSI code page of this process cannot hold the argument %s\n",
                     a.c_str());
        return 1;
      }
      rest.push_back(a);
    }
  }
  if (rest.size() < 2) return usage();
  const std::string& command = rest[0];
  if (command == "list" && rest.size() == 2) return list(rest[1]);
  if (command == "extract" && rest.size() <= 3) return extract(rest[1], rest.size() == 3 ? &rest[2] : nullptr, flatten);
  if (command == "search" && rest.size() == 2) {
    VNTString errorText;
    unsigned errorCode = 0;
    printNames(VNTUnzipper::searchFile(ansi(rest[1]).c_str(), errorText, errorCode));
    if (errorCode != 0) {
      std::fprintf(stderr, "%s (code 0x%x)\n", printable(errorText.data()).c_str(), errorCode);
      return 1;
    }
    return 0;
  }
  if (command == "zip" && rest.size() >= 3) return zip(rest[1], {rest.begin() + 2, rest.end()});
  if (command == "manifest" && rest.size() == 2) return manifest(rest[1]);
  return usage();
}
