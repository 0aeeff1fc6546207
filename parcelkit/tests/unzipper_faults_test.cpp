// Archives that must not be extracted as they stand: traversal names, damaged
// data, methods and encryption the unzipper cannot read, paths too long,
// links planted in the way, writes that fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"

namespace {

using namespace parcelkit_test;

class UnzipperFaultTest : public testing::Test {
 protected:
  TempFolder tmp_;
};

// ---- traversal -----------------------------------------------------------

struct TraversalCase {
  const char* label;
  std::string name;  // %T is the test folder (for absolute names)
  bool flatten;
};

class TraversalTest : public testing::TestWithParam<TraversalCase> {
 protected:
  TempFolder tmp_;
};

TEST_P(TraversalTest, EntryIsRefusedAndNothingOutsideChanges) {
  // The target sits two levels down, so "../.." lands in the test folder where a
  // victim file waits to be overwritten.
  const fs::path target = tmp_ / "a" / "b" / "out";
  writeFile(tmp_ / "victim.txt", "unmodified");
  writeFile(tmp_ / "a" / "b" / "victim.txt", "unmodified");
  std::string name = GetParam().name;
  if (auto at = name.find("%T"); at != std::string::npos) name.replace(at, 2, tmp_.path().string());
  pythonZip(tmp_ / "evil.zip",
            "[{\"name\": \"ok.txt\", \"data\": \"fine\"}, {\"name\": \"" + name + "\", \"data\": \"pwned\"}]");

  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "evil.zip").c_str()));
  EXPECT_FALSE(unzipper.unzipTo(target.c_str(), GetParam().flatten));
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
                         [](const testing::TestParamInfo<TraversalCase>& i) { return std::string(i.param.label); });

// ---- damaged data ----------------------------------------------------------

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

TEST_F(UnzipperFaultTest, CrcMismatchFailsTheEntryAndKeepsThePartialFile) {
  pythonZip(tmp_ / "s.zip", "[{\"name\": \"data.bin\", \"size\": 10000, \"method\": \"stored\"}]");
  corruptFirstEntryData(tmp_ / "s.zip", 10000);
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "s.zip").c_str(), (tmp_ / "out").c_str(), false));
  EXPECT_TRUE(log.detailContains("CRC mismatch in data.bin"));
  EXPECT_TRUE(fs::exists(tmp_ / "out" / "data.bin"));
  // Damaged data keeps its extraction time, not the entry's (2020).
  struct stat st {};
  ASSERT_EQ(::stat((tmp_ / "out" / "data.bin").c_str(), &st), 0);
  EXPECT_GT(st.st_mtim.tv_sec, std::time(nullptr) - 3600);
}

TEST_F(UnzipperFaultTest, CorruptedCompressedByteFailsTheEntry) {
  pythonZip(tmp_ / "d.zip", "[{\"name\": \"data.bin\", \"size\": 30000, \"method\": \"deflated\"}]");
  corruptFirstEntryData(tmp_ / "d.zip", 30000);  // random data barely compresses
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "d.zip").c_str(), (tmp_ / "out").c_str(), false));
  EXPECT_TRUE(log.detailContains("in data.bin"));
  EXPECT_TRUE(log.has("NDU: ", "unzipFile() returned False"));
}

// ---- methods and encryption ------------------------------------------------

TEST_F(UnzipperFaultTest, Bzip2EntryFailsBeforeAnythingIsWritten) {
  pythonZip(tmp_ / "b.zip", "[{\"name\": \"sub/data.txt\", \"data\": \"hello hello\", \"method\": \"bzip2\"}]");
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "b.zip").c_str(), (tmp_ / "out").c_str(), false));
  EXPECT_TRUE(log.detailContains("Unsupported compression method or encryption: sub/data.txt"));
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{}));
}

TEST_F(UnzipperFaultTest, EncryptedEntryFailsBeforeAnythingIsWritten) {
  writeFile(tmp_ / "src" / "secret.txt", "classified");
  ASSERT_EQ(run("cd '" + (tmp_ / "src").string() + "' && zip -q -P password ../e.zip secret.txt"), 0);
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "e.zip").c_str(), (tmp_ / "out").c_str(), false));
  EXPECT_TRUE(log.detailContains("Unsupported compression method or encryption: secret.txt"));
  EXPECT_FALSE(fs::exists(tmp_ / "out" / "secret.txt"));
}

// ---- archives that are not whole ---------------------------------------------

TEST_F(UnzipperFaultTest, EmptyArchiveOpensWithNoEntries) {
  pythonZip(tmp_ / "empty.zip", "[]");
  ASSERT_EQ(fs::file_size(tmp_ / "empty.zip"), 22u);
  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "empty.zip").c_str()));
  EXPECT_EQ(unzipper.getFileCount(), 0u);
  EXPECT_FALSE(unzipper.gotoFirstFile(nullptr));
  UZ_FileInfo info;
  EXPECT_FALSE(unzipper.getFileInfo(info));
  EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out").c_str(), false));
  EXPECT_TRUE(log.has("NDU: ", "The bundle zip file is empty"));
  EXPECT_TRUE(unzipper.closeZip());
}

TEST_F(UnzipperFaultTest, NonZipFileDoesNotOpen) {
  writeFile(tmp_ / "notes.ndu", std::string(4096, 'n'));
  LogCapture log;
  VNTUnzipper unzipper;
  EXPECT_FALSE(unzipper.openZip((tmp_ / "notes.ndu").c_str()));
  EXPECT_TRUE(log.has("NDU: ", "unzOpen failed for" + (tmp_ / "notes.ndu").string()));
  EXPECT_FALSE(unzipper.unzip(false));
  EXPECT_FALSE(unzipper.closeZip());
}

TEST_F(UnzipperFaultTest, TruncatedArchivesFailWithoutWritingPastTheDamage) {
  pythonZip(tmp_ / "whole.zip",
            "[{\"name\": \"a.bin\", \"size\": 20000, \"method\": \"stored\"},"
            " {\"name\": \"b.bin\", \"size\": 20000, \"method\": \"stored\"}]");
  const std::string whole = readFile(tmp_ / "whole.zip");
  // Cut in the middle of the data, and cut just the last bytes of the end record.
  for (std::size_t keep : {whole.size() / 2, whole.size() - 5}) {
    SCOPED_TRACE(keep);
    writeFile(tmp_ / "cut.zip", whole.substr(0, keep));
    fs::remove_all(tmp_ / "out");
    LogCapture log;
    EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "cut.zip").c_str(), (tmp_ / "out").c_str(), false));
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
    ASSERT_TRUE(unzipper.openZip((tmp_ / "lying.zip").c_str()));
    EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out2").c_str(), false));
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
    ASSERT_TRUE(unzipper.openZip((tmp_ / "badfirst.zip").c_str()));
    EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out3").c_str(), false));
    EXPECT_TRUE(log.has("NDU: ", "Cannot goto first file"));
  }
}

// ---- path length -------------------------------------------------------------

TEST_F(UnzipperFaultTest, TargetPathOver259CharactersFailsCleanly) {
  const std::string longName = std::string(120, 'd') + "/" + std::string(120, 'f') + ".txt";
  pythonZip(tmp_ / "long.zip", "[{\"name\": \"" + longName + "\", \"data\": \"x\"}]");
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "long.zip").c_str(), (tmp_ / "out").c_str(), false));
  EXPECT_TRUE(log.detailContains("Target path is longer than 259 characters"));
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{}));

  // A name longer than the 260 characters the entry record keeps.
  pythonZip(tmp_ / "longer.zip", "[{\"name\": \"" + std::string(300, 'n') + "\", \"data\": \"x\"}]");
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "longer.zip").c_str()));
  UZ_FileInfo info;
  ASSERT_TRUE(unzipper.getFileInfo(info));
  EXPECT_EQ(std::string(info.fileName), std::string(260, 'n'));
  EXPECT_FALSE(unzipper.unzipTo((tmp_ / "out").c_str(), false));

  // An archive path whose full form exceeds 259 characters is refused at open.
  fs::path deep = tmp_.path();
  while (deep.string().size() < 270) deep /= std::string(40, 'p');
  fs::create_directories(deep);
  fs::copy_file(tmp_ / "long.zip", deep / "x.zip");
  EXPECT_FALSE(unzipper.openZip((deep / "x.zip").c_str()));
  EXPECT_TRUE(log.has("NDU: ", "GetFullPathName() returned error"));
}

// ---- links and failing writes --------------------------------------------------

TEST_F(UnzipperFaultTest, LinkPlantedAtTargetIsReplacedNotFollowed) {
  writeFile(tmp_ / "victim.txt", "unmodified");
  fs::create_directories(tmp_ / "out");
  fs::create_symlink(tmp_ / "victim.txt", tmp_ / "out" / "a.txt");
  pythonZip(tmp_ / "l.zip", "[{\"name\": \"a.txt\", \"data\": \"from the archive\"}]");
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "l.zip").c_str(), (tmp_ / "out").c_str(), false));
  EXPECT_EQ(readFile(tmp_ / "victim.txt"), "unmodified");
  EXPECT_FALSE(fs::is_symlink(tmp_ / "out" / "a.txt"));
  EXPECT_EQ(readFile(tmp_ / "out" / "a.txt"), "from the archive");
}

TEST_F(UnzipperFaultTest, FailedWriteFailsTheEntry) {
  pythonZip(tmp_ / "big.zip",
            "[{\"name\": \"big.bin\", \"size\": 300000}, {\"name\": \"after.txt\", \"data\": \"x\"}]");
  // A file-size limit makes the write fail part-way; it is staged in a child so
  // the limit cannot touch the rest of the tests.
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    bool extracted = VNTUnzipper::unzip((tmp_ / "big.zip").c_str(), (tmp_ / "out").c_str(), false);
    bool logged = log.detailContains("Write error on ") && !log.detailContains("Read error");
    ::_exit(!extracted && logged ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
  EXPECT_FALSE(fs::exists(tmp_ / "out" / "after.txt"));
  // The partial file stays with what reached it, and it keeps its extraction
  // time: only complete, intact data gets the entry's time.
  EXPECT_EQ(fs::file_size(tmp_ / "out" / "big.bin"), 100000u);
  struct stat st {};
  ASSERT_EQ(::stat((tmp_ / "out" / "big.bin").c_str(), &st), 0);
  EXPECT_GT(st.st_mtim.tv_sec, std::time(nullptr) - 3600);
}

}  // namespace
