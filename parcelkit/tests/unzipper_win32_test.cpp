// Windows only: drive-letter paths with backslashes, real sharing modes held by
// another handle (CreateFileW without sharing), and the file times the system
// keeps, read back with the system's own calls.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipper.h"

namespace {

using namespace parcelkit_test;

// A handle that keeps `path` open with no sharing at all, as another program would.
class HeldWithoutSharing {
 public:
  explicit HeldWithoutSharing(const fs::path& path)
      : handle_(CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldWithoutSharing() {
    if (held()) CloseHandle(handle_);
  }
  HeldWithoutSharing(const HeldWithoutSharing&) = delete;
  HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

struct Times {
  FILETIME creation{}, lastAccess{}, lastWrite{};
};

Times timesOf(const fs::path& path) {
  Times t;
  const HANDLE f =
      CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(f, INVALID_HANDLE_VALUE) << path;
  if (f != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(GetFileTime(f, &t.creation, &t.lastAccess, &t.lastWrite));
    CloseHandle(f);
  }
  return t;
}

// The entry time as the system converts it: MS-DOS local time, then UTC.
// The moment a local DOS date and time names, under the offset the system's time-zone rules give
// that moment. (LocalFileTimeToFileTime would apply today's offset: an hour off for a summer
// date read in winter wherever daylight saving is kept.)
FILETIME systemUtcOf(unsigned dosDate, unsigned dosTime) {
  FILETIME local{}, utc{};
  SYSTEMTIME localParts{}, utcParts{};
  EXPECT_TRUE(DosDateTimeToFileTime(static_cast<WORD>(dosDate), static_cast<WORD>(dosTime), &local));
  EXPECT_TRUE(FileTimeToSystemTime(&local, &localParts));
  EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts));
  EXPECT_TRUE(SystemTimeToFileTime(&utcParts, &utc));
  return utc;
}

bool operator==(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Whether the file system under `folder` keeps a creation time apart from the
// last-write time: Wine on a Linux file system accepts one but keeps none.
bool keepsCreationTime(const fs::path& folder) {
  const fs::path probe = folder / "creation-probe";
  const HANDLE f = CreateFileW(probe.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  const FILETIME created = systemUtcOf(30u << 9 | 1u << 5 | 1u, 0),
                 written = systemUtcOf(40u << 9 | 1u << 5 | 1u, 0);
  FILETIME got{};
  const bool kept = SetFileTime(f, &created, nullptr, &written) && GetFileTime(f, &got, nullptr, nullptr) &&
                    got.dwLowDateTime == created.dwLowDateTime &&
                    got.dwHighDateTime == created.dwHighDateTime;
  CloseHandle(f);
  DeleteFileW(probe.wstring().c_str());
  return kept;
}

std::string binaryData() {
  std::string bytes;
  unsigned x = 12345;
  for (int i = 0; i < 70000; ++i) {
    x = x * 1103515245u + 12345u;
    bytes += static_cast<char>(x >> 16);
  }
  return bytes;
}

class UnzipperWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_.path().string();
    ASSERT_TRUE(root_.size() > 3 && root_[1] == ':' && root_[2] == '\\')
        << "not a drive-letter path: " << root_;
  }
  suite_test::ScratchFolder tmp_{"parcelkit"};
  std::string root_;  // C:\...\Temp\parcelkit-..., backslashes throughout
};

TEST_F(UnzipperWindowsTest, BundleExtractsByteForByteBelowADriveLetterPath) {
  const std::string binary = binaryData();
  makeZip(tmp_ / "bundle.ndu",
          "[{\"name\": \"readme.txt\", \"data\": \"top level\\r\\nline two\\n\", \"method\": \"stored\"},"
          " {\"name\": \"docs/\"},"
          " {\"name\": \"docs\\\\deep\\\\note.ndu\", \"data\": \"nested\"},"
          " {\"name\": \"empty.bin\", \"data\": \"\"},"
          " {\"name\": \"data/random.bin\", \"data\": \"" +
              jsonText(binary) + "\"}]");  // the tests' own writer takes raw bytes
  writeFile(tmp_ / "src" / "random.bin", binary);

  LogCapture log;
  VNTUnzipper unzipper((root_ + "\\bundle.ndu").c_str());
  ASSERT_TRUE(unzipper.unzip(false));  // into the archive's path without its extension
  EXPECT_TRUE(log.has("NDU: Unzipping ", "docs\\deep\\note.ndu"));
  EXPECT_EQ(snapshot(tmp_ / "bundle"), (std::map<std::string, std::string>{
                                           {"readme.txt", "top level\r\nline two\n"},
                                           {"docs", "<folder>"},
                                           {"docs/deep", "<folder>"},
                                           {"docs/deep/note.ndu", "nested"},
                                           {"empty.bin", ""},
                                           {"data", "<folder>"},
                                           {"data/random.bin", binary},
                                       }));

  // Zipped under a drive-letter path, extracted again: the same bytes.
  VNTZipper zipper;
  ASSERT_TRUE(zipper.openZip((root_ + "\\again.zip").c_str(), false));
  ASSERT_TRUE(zipper.addFileToZip((root_ + "\\src\\random.bin").c_str()));
  ASSERT_TRUE(zipper.addFileToZip((root_ + "/bundle/readme.txt").c_str()));  // '/' separates too
  ASSERT_TRUE(zipper.closeZip());
  ASSERT_TRUE(VNTUnzipper::unzip((root_ + "\\again.zip").c_str(), (root_ + "\\again\\").c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "again"), (std::map<std::string, std::string>{
                                          {"random.bin", binary},
                                          {"readme.txt", "top level\r\nline two\n"},
                                      }));
}

TEST_F(UnzipperWindowsTest, FileHeldWithoutSharingKeepsItsBytesAndTheEntryFails) {
  makeZip(tmp_ / "a.zip",
          "[{\"name\": \"held.txt\", \"data\": \"new\"}, {\"name\": \"after.txt\", \"data\": \"x\"}]");
  writeFile(tmp_ / "out" / "held.txt", "old");
  {
    HeldWithoutSharing holder(tmp_ / "out" / "held.txt");
    ASSERT_TRUE(holder.held());
    LogCapture log;
    EXPECT_FALSE(VNTUnzipper::unzip((root_ + "\\a.zip").c_str(), (root_ + "\\out").c_str(), false));
    // The system's own sharing violation, 32.
    EXPECT_TRUE(log.has("NDU: ", "Write error on " + root_ + "\\out\\held.txt, error 32"));
  }
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{{"held.txt", "old"}}));
  ASSERT_TRUE(VNTUnzipper::unzip((root_ + "\\a.zip").c_str(), (root_ + "\\out").c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "out"),
            (std::map<std::string, std::string>{{"after.txt", "x"}, {"held.txt", "new"}}));
}

TEST_F(UnzipperWindowsTest, ArchivesHeldWithoutSharingAreNeitherReadNorWritten) {
  makeZip(tmp_ / "a.zip", "[{\"name\": \"a.txt\", \"data\": \"a\"}]");
  writeFile(tmp_ / "src.txt", "source");
  const std::string before = readFile(tmp_ / "a.zip");
  {
    HeldWithoutSharing holder(tmp_ / "a.zip");
    ASSERT_TRUE(holder.held());
    LogCapture log;
    VNTUnzipper unzipper;
    EXPECT_FALSE(unzipper.openZip((root_ + "\\a.zip").c_str()));
    EXPECT_TRUE(log.has("NDU: ", "unzOpen failed for" + root_ + "\\a.zip"));
    VNTZipper zipper;
    EXPECT_FALSE(zipper.openZip((root_ + "\\a.zip").c_str(), false));
    EXPECT_FALSE(zipper.openZip((root_ + "\\a.zip").c_str(), true));
  }
  // Untouched, and nothing left beside it.
  EXPECT_EQ(snapshot(tmp_.path()),
            (std::map<std::string, std::string>{{"a.zip", before}, {"src.txt", "source"}}));
}

// setFileModTime is protected: reached through a subclass, as a caller would.
class TimeSetter : public VNTUnzipper {
 public:
  using VNTUnzipper::setFileModTime;
};

TEST_F(UnzipperWindowsTest, ExtractedFileTakesTheEntryTimeAsCreationAndLastWriteTime) {
  // 2021-07-15 10:20:30 local time.
  const unsigned dosDate = 41u << 9 | 7u << 5 | 15u, dosTime = 10u << 11 | 20u << 5 | 15u;
  makeZip(tmp_ / "t.zip", "[{\"name\": \"t.txt\", \"data\": \"x\", \"date\": [2021, 7, 15, 10, 20, 30]}]");
  ASSERT_TRUE(VNTUnzipper::unzip((root_ + "\\t.zip").c_str(), (root_ + "\\out").c_str(), false));
  const FILETIME expected = systemUtcOf(dosDate, dosTime);
  const Times t = timesOf(tmp_ / "out" / "t.txt");
  EXPECT_TRUE(t.lastWrite == expected);
  // Only a file system that keeps creation times apart can show it back.
  if (!keepsCreationTime(tmp_.path())) GTEST_SKIP() << "this file system keeps no creation time";
  EXPECT_TRUE(t.creation == expected);
}

TEST_F(UnzipperWindowsTest, SetFileModTimeKeepsLastAccessAndFailsOnAHeldFile) {
  const fs::path file = tmp_ / "f.txt";
  writeFile(file, "x");
  const FILETIME access = systemUtcOf(30u << 9 | 3u << 5 | 4u, 5u << 11);  // 2010-03-04 05:00
  {
    const HANDLE f = CreateFileW(file.wstring().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(f, nullptr, &access, nullptr));
    CloseHandle(f);
  }
  const unsigned dosDate = 41u << 9 | 7u << 5 | 15u, dosTime = 10u << 11 | 20u << 5 | 15u;
  TimeSetter setter;
  EXPECT_TRUE(setter.setFileModTime((root_ + "\\f.txt").c_str(), dosDate << 16 | dosTime));
  const Times t = timesOf(file);
  EXPECT_TRUE(t.lastWrite == systemUtcOf(dosDate, dosTime));
  EXPECT_TRUE(t.lastAccess == access);

  HeldWithoutSharing holder(file);
  ASSERT_TRUE(holder.held());
  EXPECT_FALSE(setter.setFileModTime((root_ + "\\f.txt").c_str(), dosDate << 16 | dosTime));
}

}  // namespace
