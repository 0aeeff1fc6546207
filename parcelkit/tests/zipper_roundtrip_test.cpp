// VNTZipper on every system: archives read back through the unzipper, entry by
// entry and byte for byte, with each file's local modification time (the POSIX
// tests also hand them to Python's zipfile and Info-ZIP).
#include <gtest/gtest.h>
#include <zlib.h>

#include <ctime>
#include <map>
#include <random>
#include <string>

#include "ArchiveMaker.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipper.h"
#include "platform/file.h"
#include "platform/file_times.h"

namespace {

using namespace parcelkit_test;

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(rng());
  return data;
}

// The MS-DOS date and time (date high, time low) of `when` in local time.
unsigned long dosLocal(std::time_t when) {
  const std::tm t = *std::localtime(&when);
  return (static_cast<unsigned long>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday) << 16) |
         static_cast<unsigned long>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

class ZipperRoundTripTest : public testing::Test {
 protected:
  // A source file whose last write was at `when`.
  std::string source(const std::string& relative, const std::string& data, std::time_t when) {
    const fs::path path = tmp_ / "src" / relative;
    writeFile(path, data);
    platform::File file;
    EXPECT_EQ(file.open(path.string(), platform::FileAccess::readWrite, platform::FileShare::none,
                        platform::FileDisposition::openExisting),
              platform::kErrorSuccess);
    const platform::FileTime written = platform::fileTimeFromUnix(when);
    EXPECT_EQ(platform::setFileTimes(file, nullptr, nullptr, &written), platform::kErrorSuccess);
    return path.string();
  }
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_F(ZipperRoundTripTest, EveryFileReadsBackWithItsBytesNameAndLocalTime) {
  struct Source {
    std::string relative, data;
    std::time_t when;
  };
  const Source sources[] = {
      {"one/report.txt", "line one\r\nline two\n", 1781000001},
      {"two/report.txt", std::string(50000, 'r'), 1600000000},  // the same name from another folder
      {"random.bin", randomBytes(200000, 7), 1500000000},
      {"empty.dat", "", 1700000000},
  };
  VNTSmrPtr<VNTValSlist<VNTString>> list(new VNTValSlist<VNTString>());
  for (const Source& s : sources) list->append(source(s.relative, s.data, s.when).c_str());
  list->append("");  // skipped
  const std::string archive = (tmp_ / "out.zip").string();
  VNTZipper zipper;
  ASSERT_TRUE(zipper.openZip(archive.c_str(), false));
  ASSERT_TRUE(zipper.addFilesToZip(list));
  EXPECT_FALSE(fs::exists(archive));  // complete only once closed
  ASSERT_TRUE(zipper.closeZip());

  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip(archive.c_str()));
  ASSERT_EQ(unzipper.getFileCount(), 4u);
  for (unsigned i = 0; i < 4; ++i) {
    const Source& s = sources[i];
    SCOPED_TRACE(s.relative);
    UZ_FileInfo info;
    ASSERT_TRUE(unzipper.getFileInfo(i, info));
    EXPECT_STREQ(info.fileName, fs::path(s.relative).filename().string().c_str());
    EXPECT_EQ(info.compressionMethod, 8u);
    EXPECT_EQ(info.uncompressedSize, s.data.size());
    EXPECT_EQ(info.crc,
              crc32(0, reinterpret_cast<const Bytef*>(s.data.data()), static_cast<uInt>(s.data.size())));
    EXPECT_EQ(info.dosDate, dosLocal(s.when));
    EXPECT_FALSE(info.isFolder);
    ASSERT_TRUE(unzipper.unzipFile((tmp_ / "x" / std::to_string(i)).string().c_str(), false));
    EXPECT_EQ(readFile(tmp_ / "x" / std::to_string(i) / info.fileName), s.data);
  }
  EXPECT_LT(fs::file_size(archive), 200000u + 1000u);  // the repeated text was deflated
}

TEST_F(ZipperRoundTripTest, ZipFileAndDeleteOrigLeavesTheArchiveBesideTheSource) {
  const std::string path = source("logs/a.log", "log text", 1781000001);
  ASSERT_TRUE(VNTZipper::zipFileAndDeleteOrig(path.c_str()));
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(VNTUnzipper::unzip((path + ".zip").c_str(), (tmp_ / "x").string().c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "x"), (std::map<std::string, std::string>{{"a.log", "log text"}}));
  // A source that is not there: false, and no archive either.
  EXPECT_FALSE(VNTZipper::zipFileAndDeleteOrig((tmp_ / "missing.log").string().c_str()));
  EXPECT_FALSE(fs::exists(tmp_ / "missing.log.zip"));
}

}  // namespace
