// POSIX only: the archives come from the Linux tools (Info-ZIP, bsdtar, Python) run
// through the shell, and the time zone is a POSIX rule string.
// Extraction of archives made by real tools, compared byte for byte with what
// Info-ZIP unzip extracts from the same archive.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "ArchiveMaker.h"
#include "suite_test/scoped_time_zone.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"

namespace {

using namespace parcelkit_test;

// A source tree with nested folders, an empty file, an empty folder, text and binary.
void makeSourceTree(const fs::path& src) {
  writeFile(src / "readme.txt", "top level\n");
  writeFile(src / "docs" / "guide.txt", std::string(5000, 'g') + "\nend\n");
  writeFile(src / "docs" / "deep" / "deeper" / "note.ndu", "nested\n");
  writeFile(src / "empty.bin", "");
  std::string binary;
  unsigned x = 12345;
  for (int i = 0; i < 70000; ++i) {
    x = x * 1103515245u + 12345u;
    binary += static_cast<char>(x >> 16);
  }
  writeFile(src / "data" / "random.bin", binary);
  fs::create_directories(src / "emptydir");
}

struct ToolCase {
  const char* label;
  const char* command;  // run in the source folder; %A is the archive
};

const ToolCase kTools[] = {
    {"InfoZipDeflated", "zip -q -r -X %A ."},
    {"InfoZipStored", "zip -q -r -X -0 %A ."},
    {"Bsdtar", "bsdtar --format zip -cf %A ."},
    {"PythonZipfile", "python3 -c \"import shutil; shutil.make_archive('%B', 'zip', '.')\""},
};

std::string fill(std::string command, const fs::path& archive) {
  for (std::string::size_type at; (at = command.find("%A")) != std::string::npos;) {
    command.replace(at, 2, archive.string());
  }
  for (std::string::size_type at; (at = command.find("%B")) != std::string::npos;) {
    command.replace(at, 2, (archive.parent_path() / archive.stem()).string());
  }
  return command;
}

class ExtractByToolTest : public testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    makeSourceTree(tmp_ / "src");
    archive_ = tmp_ / "bundle.zip";
    ASSERT_EQ(run("cd '" + (tmp_ / "src").string() + "' && " + fill(GetParam().command, archive_)), 0);
  }
  suite_test::ScratchFolder tmp_{"parcelkit"};
  fs::path archive_;
};

TEST_P(ExtractByToolTest, TreeMatchesInfoZip) {
  ASSERT_EQ(run("unzip -q -o '" + archive_.string() + "' -d '" + (tmp_ / "ref").string() + "'"), 0);
  LogCapture log;
  ASSERT_TRUE(VNTUnzipper::unzip(archive_.string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "out"), snapshot(tmp_ / "ref"));
  EXPECT_TRUE(log.has("NDU: Opening ", archive_.string()));
  // An archive that others may write is not mapped but read: the same tree.
  const fs::path shared = tmp_ / "shared.zip";
  fs::copy_file(archive_, shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
  ASSERT_TRUE(VNTUnzipper::unzip(shared.string().c_str(), (tmp_ / "read").string().c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "read"), snapshot(tmp_ / "ref"));
}

TEST_P(ExtractByToolTest, FlattenMatchesInfoZipJunkedPaths) {
  ASSERT_EQ(run("unzip -q -o -j '" + archive_.string() + "' -d '" + (tmp_ / "ref").string() + "'"), 0);
  ASSERT_TRUE(VNTUnzipper::unzip(archive_.string().c_str(), (tmp_ / "out").string().c_str(), true));
  // Files land flat; folder entries keep their stored path, so compare files only.
  auto out = snapshot(tmp_ / "out", false);
  for (auto it = out.begin(); it != out.end();) {
    it = it->first.find('/') == std::string::npos ? std::next(it) : out.erase(it);
  }
  EXPECT_EQ(out, snapshot(tmp_ / "ref", false));
  EXPECT_FALSE(fs::exists(tmp_ / "out" / "readme.txt" / ""));  // a file, not a folder
  EXPECT_TRUE(fs::is_regular_file(tmp_ / "out" / "note.ndu"));
}

INSTANTIATE_TEST_SUITE_P(Tools, ExtractByToolTest, testing::ValuesIn(kTools),
                         [](const testing::TestParamInfo<ToolCase>& info) {
                           return std::string(info.param.label);
                         });

// Time stamps: the entry's MS-DOS time is local time under TZ.
class TimeStampTest : public testing::Test {
 protected:
  // US Eastern with its daylight rule, spelled out so no zone database is needed.
  suite_test::ScopedTimeZone zone_{"EST5EDT,M3.2.0,M11.1.0"};
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

struct StampCase {
  const char* label;
  const char* date;  // JSON list for make_zip.py
  std::time_t utc;   // the same moment in UTC
};

std::time_t utcOf(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return ::timegm(&t);
}

TEST_F(TimeStampTest, LastWriteIsLocalEntryTimeInUtcAndMatchesInfoZip) {
  const StampCase cases[] = {
      {"winter", "[2021, 1, 15, 10, 20, 30]", utcOf(2021, 1, 15, 15, 20, 30)},  // EST, UTC-5
      {"summer", "[2021, 7, 15, 10, 20, 30]", utcOf(2021, 7, 15, 14, 20, 30)},  // EDT, UTC-4
      {"leapday", "[2024, 2, 29, 23, 59, 58]", utcOf(2024, 3, 1, 4, 59, 58)},
  };
  std::string entries = "[";
  for (const StampCase& c : cases) {
    if (entries.size() > 1) entries += ",";
    entries += std::string("{\"name\": \"") + c.label + ".txt\", \"data\": \"x\", \"date\": " + c.date + "}";
  }
  entries += "]";
  makeZip(tmp_ / "t.zip", entries);
  ASSERT_EQ(run("unzip -q -o '" + (tmp_ / "t.zip").string() + "' -d '" + (tmp_ / "ref").string() + "'"), 0);
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "t.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  for (const StampCase& c : cases) {
    struct stat ours {
    }, theirs{};
    ASSERT_EQ(::stat((tmp_ / "out" / (std::string(c.label) + ".txt")).string().c_str(), &ours), 0);
    ASSERT_EQ(::stat((tmp_ / "ref" / (std::string(c.label) + ".txt")).string().c_str(), &theirs), 0);
    EXPECT_EQ(ours.st_mtim.tv_sec, c.utc) << c.label;
    EXPECT_EQ(ours.st_mtim.tv_sec, theirs.st_mtim.tv_sec) << c.label;
  }
}

// One walk converts a time shared by several entries once; the next walk of
// the same unzipper reads the time zone again.
TEST_F(TimeStampTest, SharedTimesAreStampedOnEveryEntryAndASecondWalkReadsTheZoneAgain) {
  makeZip(tmp_ / "t.zip",
          "[{\"name\": \"a.txt\", \"data\": \"x\", \"date\": [2021, 1, 15, 10, 20, 30]},"
          " {\"name\": \"b.txt\", \"data\": \"y\", \"date\": [2021, 1, 15, 10, 20, 30]},"
          " {\"name\": \"c.txt\", \"data\": \"z\", \"date\": [2021, 7, 15, 10, 20, 30]},"
          " {\"name\": \"d.txt\", \"data\": \"w\", \"date\": [2021, 1, 15, 10, 20, 30]}]");
  const auto stamps = [&](const fs::path& folder) {
    std::vector<std::time_t> seen;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
      struct stat st {};
      EXPECT_EQ(::stat((folder / name).string().c_str(), &st), 0) << name;
      seen.push_back(st.st_mtim.tv_sec);
    }
    return seen;
  };
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "t.zip").string().c_str()));
  ASSERT_TRUE(unzipper.unzipTo((tmp_ / "eastern").string().c_str(), false));
  const std::time_t winter = utcOf(2021, 1, 15, 15, 20, 30), summer = utcOf(2021, 7, 15, 14, 20, 30);
  EXPECT_EQ(stamps(tmp_ / "eastern"), (std::vector<std::time_t>{winter, winter, summer, winter}));
  suite_test::ScopedTimeZone utc("UTC0");
  ASSERT_TRUE(unzipper.unzipTo((tmp_ / "utc").string().c_str(), false));
  const std::time_t winterUtc = utcOf(2021, 1, 15, 10, 20, 30), summerUtc = utcOf(2021, 7, 15, 10, 20, 30);
  EXPECT_EQ(stamps(tmp_ / "utc"), (std::vector<std::time_t>{winterUtc, winterUtc, summerUtc, winterUtc}));
}

// setFileModTime is protected: reached through a subclass, as a caller would.
class TimeSetter : public VNTUnzipper {
 public:
  using VNTUnzipper::setFileModTime;
};

TEST_F(TimeStampTest, SetFileModTimeKeepsLastAccess) {
  const fs::path file = tmp_ / "f.txt";
  writeFile(file, "x");
  struct timespec times[2] = {{1000000000, 123456700}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.string().c_str(), times, 0), 0);
  // 2021-07-15 10:20:30 local: date (41 << 9 | 7 << 5 | 15), time (10 << 11 | 20 << 5 | 15).
  const unsigned long dos = (41ul << 9 | 7ul << 5 | 15ul) << 16 | (10ul << 11 | 20ul << 5 | 15ul);
  TimeSetter setter;
  EXPECT_TRUE(setter.setFileModTime(file.string().c_str(), dos));
  struct stat st {};
  ASSERT_EQ(::stat(file.string().c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, utcOf(2021, 7, 15, 14, 20, 30));
  EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
  EXPECT_EQ(st.st_atim.tv_nsec, 123456700);

  EXPECT_FALSE(setter.setFileModTime((tmp_ / "missing").string().c_str(), dos));
  EXPECT_FALSE(setter.setFileModTime(file.string().c_str(), 0));  // month 0 is no date
}

}  // namespace
