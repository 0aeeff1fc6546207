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

// The code pages this machine's Wine gives a process: ANSI 1252, OEM 437.
bool codePagesAre1252And437() { return GetACP() == 1252 && GetOEMCP() == 437; }

std::size_t filesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(UnzipperWindowsTest, EntriesWithoutTheUtf8FlagAreNamedInTheOemCodePage) {
  if (!codePagesAre1252And437()) GTEST_SKIP() << "code pages " << GetACP() << " and " << GetOEMCP();
  // "été.txt" and "àtè.txt" in code page 437 without bit 11, then "été" in
  // UTF-8 with it: three names, three files.
  makeZip(tmp_ / "oem.zip",
          "[{\"name\": \"\x82t\x82.txt\", \"data\": \"first\", \"oem\": 1},"
          " {\"name\": \"\x85t\x8A.txt\", \"data\": \"second\", \"oem\": 1},"
          " {\"name\": \"\xC3\xA9t\xC3\xA9-utf8.txt\", \"data\": \"third\"}]");
  LogCapture log;
  VNTUnzipper unzipper((root_ + "\\oem.zip").c_str());
  UZ_FileInfo info;
  // Handed to this caller in its ANSI code page.
  ASSERT_TRUE(unzipper.getFileInfo(0, info));
  EXPECT_STREQ(info.fileName, "\xE9t\xE9.txt");
  ASSERT_TRUE(unzipper.getFileInfo(1, info));
  EXPECT_STREQ(info.fileName, "\xE0t\xE8.txt");
  ASSERT_TRUE(unzipper.getFileInfo(2, info));
  EXPECT_STREQ(info.fileName, "\xE9t\xE9-utf8.txt");
  ASSERT_TRUE(unzipper.unzipTo((root_ + "\\out").c_str(), false));
  EXPECT_FALSE(log.detailContains("replaces"));
  EXPECT_EQ(readFile(tmp_ / "out" / fs::u8path("\xC3\xA9t\xC3\xA9.txt")), "first");
  EXPECT_EQ(readFile(tmp_ / "out" / fs::u8path("\xC3\xA0t\xC3\xA8.txt")), "second");
  EXPECT_EQ(readFile(tmp_ / "out" / fs::u8path("\xC3\xA9t\xC3\xA9-utf8.txt")), "third");
  EXPECT_EQ(filesIn(tmp_ / "out"), 3u);
}

TEST_F(UnzipperWindowsTest, NamesTheAnsiCodePageCannotHoldAreNotHandedOutButExtractWhole) {
  if (!codePagesAre1252And437()) GTEST_SKIP() << "code pages " << GetACP() << " and " << GetOEMCP();
  // U+03C9 has no form in code page 1252: no name is handed out for it, and
  // the file is written under its own name, not a "?" or a look-alike.
  makeZip(tmp_ / "greek.zip", "[{\"name\": \"\xCF\x89.txt\", \"data\": \"omega\"}]");
  LogCapture log;
  VNTUnzipper unzipper((root_ + "\\greek.zip").c_str());
  UZ_FileInfo info;
  EXPECT_FALSE(unzipper.getFileInfo(0, info));
  EXPECT_STREQ(info.fileName, "");
  ASSERT_TRUE(unzipper.unzipTo((root_ + "\\out").c_str(), false));
  EXPECT_TRUE(log.has("NDU: Unzipping ", "\\u{03C9}.txt"));
  EXPECT_EQ(readFile(tmp_ / "out" / fs::u8path("\xCF\x89.txt")), "omega");
  EXPECT_EQ(filesIn(tmp_ / "out"), 1u);
  // A search finds the file but cannot name it to this caller.
  VNTString errorText;
  unsigned errorCode = 0;
  EXPECT_EQ(VNTUnzipper::searchFile((root_ + "\\out\\*.txt").c_str(), errorText, errorCode)->count(), 0u);
  EXPECT_EQ(errorCode, 0x5503u);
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
