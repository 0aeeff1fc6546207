// Archives that must not be extracted as they stand: traversal names, damaged
// data, methods and encryption the unzipper cannot read, paths too long,
// links planted in the way, writes that fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/fault_injection.h"
#include "suite_test/files.h"

namespace {

using namespace parcelkit_test;

class UnzipperFaultTest : public testing::Test {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

// ---- traversal -----------------------------------------------------------

struct TraversalCase {
  const char* label;
  std::string name;  // %T is the test folder (for absolute names)
  bool flatten;
};

class TraversalTest : public testing::TestWithParam<TraversalCase> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_P(TraversalTest, EntryIsRefusedAndNothingOutsideChanges) {
  // The target sits two levels down, so "../.." lands in the test folder where a
  // victim file waits to be overwritten.
  const fs::path target = tmp_ / "a" / "b" / "out";
  writeFile(tmp_ / "victim.txt", "unmodified");
  writeFile(tmp_ / "a" / "b" / "victim.txt", "unmodified");
  std::string name = GetParam().name;
  if (auto at = name.find("%T"); at != std::string::npos) name.replace(at, 2, jsonText(tmp_.path().string()));
  makeZip(tmp_ / "evil.zip",
          "[{\"name\": \"ok.txt\", \"data\": \"fine\"}, {\"name\": \"" + name + "\", \"data\": \"pwned\"}]");

  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "evil.zip").string().c_str()));
  EXPECT_FALSE(unzipper.unzipTo(target.string().c_str(), GetParam().flatten));
  EXPECT_TRUE(log.detailContains("Refused entry outside the target folder"));
  EXPECT_TRUE(log.has("NDU: ", "unzipFile() returned False"));
  EXPECT_EQ(readFile(tmp_ / "victim.txt"), "unmodified");
  EXPECT_EQ(readFile(tmp_ / "a" / "b" / "victim.txt"), "unmodified");
  // Only the good entry, written before the bad one, is anywhere to be found.
  EXPECT_EQ(snapshot(tmp_ / "a"), (std::map<std::string, std::string>{{"b", "<folder>"},
                                                                      {"b/out", "<folder>"},
                                                                      {"b/out/ok.txt", "fine"},
                                                                      {"b/victim.txt", "unmodified"}}));
}

const TraversalCase kTraversal[] = {
    {"ParentAtStart", "../victim.txt", false},
    {"ParentTwoUp", "../../victim.txt", false},
    {"ParentInside", "x/../../victim.txt", false},
    {"ParentFlattened", "../../victim.txt", true},
    {"BackslashParent", "..\\\\..\\\\victim.txt", false},
    {"Absolute", "%T/victim.txt", false},
    {"AbsoluteFlattened", "%T/victim.txt", true},
    {"DriveDesignator", "C:/victim.txt", false},
    {"ParentFolderEntry", "../../newdir/", false},
};

INSTANTIATE_TEST_SUITE_P(Names, TraversalTest, testing::ValuesIn(kTraversal),
                         [](const testing::TestParamInfo<TraversalCase>& i) {
                           return std::string(i.param.label);
                         });

// ---- damaged data ----------------------------------------------------------

// Printable text that deflate cannot shrink much, so the entry takes many writes.
std::string randomText(std::size_t size) {
  std::mt19937 rng(11);
  std::string text(size, ' ');
  for (char& c : text) c = static_cast<char>('!' + rng() % 90);
  return text;
}

// Flips one byte in the middle of the first entry's data.
void corruptFirstEntryData(const fs::path& archive, std::size_t dataLength) {
  std::fstream f(archive, std::ios::in | std::ios::out | std::ios::binary);
  char header[30];
  f.read(header, sizeof header);
  const auto u16 = [&](int at) { return (header[at] & 0xFF) | (header[at + 1] & 0xFF) << 8; };
  const std::streamoff dataStart = 30 + u16(26) + u16(28);
  f.seekg(dataStart + static_cast<std::streamoff>(dataLength / 2));
  char c;
  f.read(&c, 1);
  c = static_cast<char>(c ^ 0x5A);
  f.seekp(dataStart + static_cast<std::streamoff>(dataLength / 2));
  f.write(&c, 1);
}

TEST_F(UnzipperFaultTest, CorruptedCompressedByteFailsTheEntry) {
  makeZip(tmp_ / "d.zip", "[{\"name\": \"data.bin\", \"size\": 30000, \"method\": \"deflated\"}]");
  corruptFirstEntryData(tmp_ / "d.zip", 30000);  // random data barely compresses
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "d.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(log.detailContains("in data.bin"));
  EXPECT_TRUE(log.has("NDU: ", "unzipFile() returned False"));
}

// ---- methods and encryption ------------------------------------------------

TEST_F(UnzipperFaultTest, Bzip2EntryFailsBeforeAnythingIsWritten) {
  makeZip(tmp_ / "b.zip", "[{\"name\": \"sub/data.txt\", \"data\": \"hello hello\", \"method\": \"bzip2\"}]");
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "b.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(
      log.detailContains("Unsupported compression method or encryption: " + nativeName("sub/data.txt")));
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{}));
}

// ---- archives that are not whole ---------------------------------------------

TEST_F(UnzipperFaultTest, EmptyArchiveOpensWithNoEntries) {
  makeZip(tmp_ / "empty.zip", "[]");
  ASSERT_EQ(fs::file_size(tmp_ / "empty.zip"), 22u);
  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "empty.zip").string().c_str()));
  EXPECT_EQ(unzipper.getFileCount(), 0u);
  EXPECT_FALSE(unzipper.gotoFirstFile(nullptr));
  UZ_FileInfo info;
  EXPECT_FALSE(unzipper.getFileInfo(info));
  EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(log.has("NDU: ", "The bundle zip file is empty"));
  EXPECT_TRUE(unzipper.closeZip());
}

TEST_F(UnzipperFaultTest, NonZipFileDoesNotOpen) {
  writeFile(tmp_ / "notes.ndu", std::string(4096, 'n'));
  LogCapture log;
  VNTUnzipper unzipper;
  EXPECT_FALSE(unzipper.openZip((tmp_ / "notes.ndu").string().c_str()));
  EXPECT_TRUE(log.has("NDU: ", "unzOpen failed for" + (tmp_ / "notes.ndu").string()));
  EXPECT_FALSE(unzipper.unzip(false));
  EXPECT_FALSE(unzipper.closeZip());
}

TEST_F(UnzipperFaultTest, TruncatedArchivesFailWithoutWritingPastTheDamage) {
  makeZip(tmp_ / "whole.zip",
          "[{\"name\": \"a.bin\", \"size\": 20000, \"method\": \"stored\"},"
          " {\"name\": \"b.bin\", \"size\": 20000, \"method\": \"stored\"}]");
  const std::string whole = readFile(tmp_ / "whole.zip");
  // Cut in the middle of the data, and cut just the last bytes of the end record.
  for (std::size_t keep : {whole.size() / 2, whole.size() - 5}) {
    SCOPED_TRACE(keep);
    writeFile(tmp_ / "cut.zip", whole.substr(0, keep));
    fs::remove_all(tmp_ / "out");
    LogCapture log;
    EXPECT_FALSE(
        VNTUnzipper::unzip((tmp_ / "cut.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
    EXPECT_TRUE(log.has("NDU:  ", "Failed to open the zip file"));
  }
  // The central directory announces more entries than it holds: the walk must
  // not end early as if the archive were done.
  std::string lying = whole;
  const std::size_t end = lying.rfind("PK\x05\x06");
  ASSERT_NE(end, std::string::npos);
  lying[end + 8] = 3;   // entries on this disk
  lying[end + 10] = 3;  // entries in all
  writeFile(tmp_ / "lying.zip", lying);
  {
    LogCapture log;
    VNTUnzipper unzipper;
    ASSERT_TRUE(unzipper.openZip((tmp_ / "lying.zip").string().c_str()));
    EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out2").string().c_str(), false));
    EXPECT_TRUE(log.has("NDU: ", "Cannot goto next file"));
  }
  // A damaged first directory record: the archive opens, the first entry cannot be reached.
  std::string badFirst = whole;
  const std::size_t directory = badFirst.find("PK\x01\x02");
  ASSERT_NE(directory, std::string::npos);
  badFirst[directory + 2] = 'X';
  writeFile(tmp_ / "badfirst.zip", badFirst);
  {
    LogCapture log;
    VNTUnzipper unzipper;
    ASSERT_TRUE(unzipper.openZip((tmp_ / "badfirst.zip").string().c_str()));
    EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out3").string().c_str(), false));
    EXPECT_TRUE(log.has("NDU: ", "Cannot goto first file"));
  }
}

// ---- path length -------------------------------------------------------------

TEST_F(UnzipperFaultTest, TargetPathOver259CharactersFailsCleanly) {
  const std::string longName = std::string(120, 'd') + "/" + std::string(120, 'f') + ".txt";
  makeZip(tmp_ / "long.zip", "[{\"name\": \"" + longName + "\", \"data\": \"x\"}]");
  LogCapture log;
  EXPECT_FALSE(
      VNTUnzipper::unzip((tmp_ / "long.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(log.detailContains("Target path is longer than 259 characters"));
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{}));

  // A name longer than the 260 characters the entry record keeps.
  makeZip(tmp_ / "longer.zip", "[{\"name\": \"" + std::string(300, 'n') + "\", \"data\": \"x\"}]");
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "longer.zip").string().c_str()));
  UZ_FileInfo info;
  ASSERT_TRUE(unzipper.getFileInfo(info));
  EXPECT_EQ(std::string(info.fileName), std::string(260, 'n'));
  EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out").string().c_str(), false));

  // An archive path whose full form exceeds 259 characters is refused at open.
  fs::path deep = tmp_.path();
  while (deep.string().size() < 270) deep /= std::string(40, 'p');
  fs::create_directories(deep);
  fs::copy_file(tmp_ / "long.zip", deep / "x.zip");
  EXPECT_FALSE(unzipper.openZip((deep / "x.zip").string().c_str()));
  EXPECT_TRUE(log.has("NDU: ", "GetFullPathName() returned error"));
}

// ---- whole or nothing -----------------------------------------------------------

std::uint32_t read32(std::fstream& f, std::streamoff at) {
  unsigned char b[4];
  f.seekg(at);
  f.read(reinterpret_cast<char*>(b), 4);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void write32(std::fstream& f, std::streamoff at, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  f.seekp(at);
  f.write(b, 4);
}

// Changes a 32-bit field of the single entry's local header and, when
// `centralAt` is not negative, the same field of its directory record.
void patchField(const fs::path& archive, std::streamoff localAt, std::streamoff centralAt,
                std::uint32_t delta) {
  std::fstream f(archive, std::ios::in | std::ios::out | std::ios::binary);
  const std::streamoff end = static_cast<std::streamoff>(fs::file_size(archive)) - 22;  // no archive comment
  const std::streamoff directory = read32(f, end + 16);
  write32(f, localAt, read32(f, localAt) + delta);
  if (centralAt >= 0) write32(f, directory + centralAt, read32(f, directory + centralAt) + delta);
}

// A call of the platform layer made to fail, counted from the start of the extraction.
struct InjectedFault {
  platform::FaultOperation op;
  std::uint32_t nth;  // 0: nothing fails
  platform::Win32Error error;
};

struct FailedEntryCase {
  const char* label;
  const char* entries;
  void (*damage)(const fs::path& archive);
  InjectedFault fault;
  const char* logged;  // part of the record that names the failure
};

class FailedEntryTest : public testing::TestWithParam<FailedEntryCase> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_P(FailedEntryTest, OlderFileOfTheNameStaysWholeAndNoPartialFileIsLeft) {
  const FailedEntryCase& c = GetParam();
  makeZip(tmp_ / "a.zip", c.entries);
  if (c.damage) c.damage(tmp_ / "a.zip");
  writeFile(tmp_ / "out" / "data.bin", "yesterday's data");
  LogCapture log;
  bool extracted;
  {
    if (c.fault.nth) platform::failCall(c.fault.op, c.fault.nth, c.fault.error);
    extracted = VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false);
    platform::clearFaults();
  }
  EXPECT_FALSE(extracted) << "reported as success";
  EXPECT_TRUE(log.detailContains(c.logged)) << "no record with \"" << c.logged << "\"";
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{{"data.bin", "yesterday's data"}}));
}

constexpr InjectedFault kNoFault{platform::FaultOperation::fileWrite, 0, platform::kErrorSuccess};
constexpr const char* kTwoEntries =
    "[{\"name\": \"data.bin\", \"size\": 300000}, {\"name\": \"after.txt\", \"data\": \"x\"}]";

const FailedEntryCase kFailedEntries[] = {
    {"CrcMismatch", "[{\"name\": \"data.bin\", \"size\": 10000, \"method\": \"stored\"}]",
     [](const fs::path& a) { corruptFirstEntryData(a, 10000); }, kNoFault, "CRC mismatch in data.bin"},
    // The directory and the local header claim 100 bytes more than the data holds.
    {"ShorterThanDeclared", "[{\"name\": \"data.bin\", \"size\": 10000}]",
     [](const fs::path& a) { patchField(a, 22, 24, 100); }, kNoFault, "Length mismatch in data.bin"},
    // Declared 4 MiB larger: the entry streams, with room set aside ahead of
    // its writes for what it declares, and still fails whole.
    {"FarShorterThanDeclared", "[{\"name\": \"data.bin\", \"size\": 10000}]",
     [](const fs::path& a) { patchField(a, 22, 24, 4u << 20); }, kNoFault, "Length mismatch in data.bin"},
    // ... and 100 bytes fewer: the data runs on past what was declared.
    {"LongerThanDeclared", "[{\"name\": \"data.bin\", \"size\": 10000}]",
     [](const fs::path& a) { patchField(a, 22, 24, static_cast<std::uint32_t>(-100)); }, kNoFault,
     "Length mismatch in data.bin"},
    {"LocalHeaderDisagrees", "[{\"name\": \"data.bin\", \"size\": 10000}]",
     [](const fs::path& a) { patchField(a, 14, -1, 1); }, kNoFault, "Read error in data.bin"},
    // The disk fills on the first write of the new file.
    {"WriteFails",
     kTwoEntries,
     nullptr,
     {platform::FaultOperation::fileWrite, 1, platform::kErrorDiskFull},
     "Write error on "},
    {"CloseFails",
     kTwoEntries,
     nullptr,
     {platform::FaultOperation::fileClose, 1, platform::kErrorDiskFull},
     "Write error on "},
    {"RenameFails",
     kTwoEntries,
     nullptr,
     {platform::FaultOperation::renameFile, 1, platform::kErrorAccessDenied},
     "Write error on "},
    // The archive opens first; the second open makes the new file.
    {"TemporaryFileOpenFails",
     kTwoEntries,
     nullptr,
     {platform::FaultOperation::fileOpen, 2, platform::kErrorAccessDenied},
     "Write error on "},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailedEntryTest, testing::ValuesIn(kFailedEntries),
                         [](const testing::TestParamInfo<FailedEntryCase>& i) {
                           return std::string(i.param.label);
                         });

// Every call the extraction makes fails in turn: whatever fails, each file ends up
// either as it was or whole, nothing else is left, and a failure is never reported
// as success.
TEST_F(UnzipperFaultTest, EachFailingCallLeavesOldOrWholeFilesOnly) {
  const std::string data = randomText(300000);
  makeZip(tmp_ / "a.zip",
          "[{\"name\": \"data.bin\", \"data\": \"" + jsonText(data) +
              "\"}, {\"name\": \"docs/\"}, {\"name\": \"docs/after.txt\", \"data\": \"after\"}]");
  const auto prepare = [&] {
    fs::remove_all(tmp_ / "out");
    writeFile(tmp_ / "out" / "data.bin", "yesterday's data");
  };
  using platform::FaultOperation;
  const FaultOperation operations[] = {FaultOperation::fileOpen,       FaultOperation::fileRead,
                                       FaultOperation::fileWrite,      FaultOperation::fileSeek,
                                       FaultOperation::fileClose,      FaultOperation::renameFile,
                                       FaultOperation::createDirectory};
  prepare();
  platform::countCalls(true);
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  std::map<FaultOperation, std::uint64_t> calls;
  for (FaultOperation op : operations) calls[op] = platform::faultCallCount(op);
  platform::countCalls(false);
  platform::clearFaults();
  ASSERT_GT(calls[FaultOperation::fileWrite], 1u);
  const std::map<std::string, std::string> whole = {
      {"data.bin", data}, {"docs", "<folder>"}, {"docs/after.txt", "after"}};

  for (FaultOperation op : operations) {
    for (std::uint32_t nth = 1; nth <= calls[op]; ++nth) {
      SCOPED_TRACE(std::string(platform::faultOperationName(op)) + " call " + std::to_string(nth));
      prepare();
      LogCapture log;
      bool extracted;
      {
        platform::ScopedFault fault(op, nth, platform::kErrorIoDevice);
        extracted =
            VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false);
      }
      const std::map<std::string, std::string> found = snapshot(tmp_ / "out");
      if (extracted) {
        EXPECT_EQ(found, whole);
        continue;
      }
      for (const auto& [name, content] : found) {
        if (name == "data.bin") {
          EXPECT_TRUE(content == "yesterday's data" || content == data) << "data.bin is cut short";
        } else {
          EXPECT_TRUE(whole.count(name) && whole.at(name) == content) << "left behind: " << name;
        }
      }
      EXPECT_TRUE(found.count("data.bin"));
    }
  }
}

TEST_F(UnzipperFaultTest, CompleteEntryReplacesTheOlderFile) {
  writeFile(tmp_ / "out" / "data.bin", "yesterday's data");
  makeZip(tmp_ / "a.zip", "[{\"name\": \"data.bin\", \"data\": \"today\"}]");
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{{"data.bin", "today"}}));
}

// ---- names in the log ------------------------------------------------------------

TEST_F(UnzipperFaultTest, ControlCharactersOfNamesAreEscapedInTheLog) {
  makeZip(tmp_ / "a.zip", "[{\"name\": \"a\\nNDU: forged\\u001b[2J.txt\", \"data\": \"x\"}]");
  LogCapture log;
  // Whether the system takes such a name is its own affair (Windows does not);
  // the record is escaped either way.
  VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false);
  EXPECT_TRUE(log.has("NDU: Unzipping ", "a\\x0ANDU: forged\\x1B[2J.txt"));
  for (const VNTLogRecord& r : log.records()) {
    for (char ch : r.detail.str()) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << r.detail.str();
  }
}

}  // namespace
