// libFuzzer target: each input is written out as an archive, opened, walked
// entry by entry with getFileInfo and extracted into a fresh folder. Whatever
// the input, nothing may appear outside that folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "parcelkit/VNTUnzipper.h"
#include "vantoutilities/VNTLog.h"

namespace fs = std::filesystem;

namespace {

// sandbox/archive.zip and sandbox/level1/level2/out: the two levels catch ".."
// escapes, the sandbox itself catches the rest of the relative ones.
struct Sandbox {
  Sandbox() {
    root = fs::temp_directory_path() / ("parcelkit-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "level1" / "level2");
    archive = root / "archive.zip";
    out = root / "level1" / "level2" / "out";
    VNTLog::setSink([](const VNTLogRecord&) {});
  }
  fs::path root, archive, out;
};

Sandbox& sandbox() {
  static Sandbox s;
  return s;
}

// Everything in the sandbox outside `out` must be exactly what the harness made.
void checkNothingEscaped(const Sandbox& s) {
  const std::set<fs::path> expected = {s.archive, s.root / "level1", s.root / "level1" / "level2", s.out};
  for (auto it = fs::recursive_directory_iterator(s.root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == s.out) {
      it.disable_recursion_pending();
      continue;
    }
    if (!expected.count(it->path())) {
      std::fprintf(stderr, "written outside the target folder: %s\n", it->path().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Sandbox& s = sandbox();
  {
    std::ofstream f(s.archive, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    VNTUnzipper unzipper;
    if (unzipper.openZip(s.archive.c_str())) {
      const unsigned count = unzipper.getFileCount();
      UZ_FileInfo info;
      unsigned walked = 0;
      for (bool more = unzipper.gotoFirstFile(nullptr); more && walked <= count;
           more = unzipper.gotoNextFile(nullptr)) {
        unzipper.getFileInfo(info);
        ++walked;
      }
      unzipper.gotoFirstFile("txt");
      unzipper.unzipTo(s.out.c_str(), false);
      unzipper.unzipTo(s.out.c_str(), true);
    }
  }
  checkNothingEscaped(s);
  std::error_code ignored;
  fs::remove_all(s.out, ignored);
  return 0;
}
