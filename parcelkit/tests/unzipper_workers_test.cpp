// VNTUnzipper with worker threads: the extracted tree and the log are those of
// the calling thread alone, for every kind of entry and wherever the walk
// stops; a write that fails on a worker fails the extraction and leaves only
// whole files, no temporaries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"
#include "platform/fault_injection.h"

namespace {

using namespace parcelkit_test;

// Many small entries in folders, entries of more than 1 MiB (streamed, not
// inflated whole), a stored entry, and names the one-thread walk must see in
// order: one file replaced by a later entry, a folder entry after its files.
std::string mixedEntries() {
  std::string json = "[{\"name\": \"docs/\"}";
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    json += ", {\"name\": \"docs/part" + n + ".txt\", \"data\": \"" + std::string(200 + 97 * i, 'a' + i % 26) +
            "\"}";
    if (i % 7 == 0) json += ", {\"name\": \"bin/blob" + n + ".bin\", \"size\": " + std::to_string(3000 * i) + "}";
  }
  json += ", {\"name\": \"big/random.bin\", \"size\": 1600000}";
  json += ", {\"name\": \"big/text.txt\", \"data\": \"" + std::string(1500000, 'z') + "\"}";
  json += ", {\"name\": \"stored.bin\", \"size\": 70000, \"method\": \"stored\"}";
  // A large entry and, right after it, a small one of the same name: the small one must land last.
  json += ", {\"name\": \"big/dup.bin\", \"size\": 1400000}, {\"name\": \"big/dup.bin\", \"data\": \"later\"}";
  json += ", {\"name\": \"docs/part3.txt\", \"data\": \"the later entry wins\"}";
  json += ", {\"name\": \"docs/part4.txt\", \"size\": 1200000}";
  json += ", {\"name\": \"bin/\"}]";
  return json;
}

struct WalkCase {
  const char* label;
  std::string entries;
  bool flatten;
};

const WalkCase kWalks[] = {
    {"Mixed", mixedEntries(), false},
    {"MixedFlattened", mixedEntries(), true},
    // An entry refused by name, then one of a method the unzipper cannot read:
    // the walk stops at the first, after the entries before it are whole.
    {"StopsAtRefusedEntry",
     "[{\"name\": \"a.txt\", \"size\": 300000}, {\"name\": \"b/c.txt\", \"data\": \"c\"},"
     " {\"name\": \"b/../../evil.txt\", \"data\": \"x\"}, {\"name\": \"d.txt\", \"data\": \"d\"}]",
     false},
    {"StopsAtUnsupportedMethod",
     "[{\"name\": \"a.txt\", \"size\": 300000}, {\"name\": \"b.txt\", \"data\": \"b\", \"method\": \"bzip2\"},"
     " {\"name\": \"c.txt\", \"data\": \"c\"}]",
     false},
    // A file, then an entry that needs a folder of that name: the folder fails
    // on the file the earlier entry wrote, whichever thread writes it.
    {"FolderWhereAnEarlierEntryWroteAFile",
     "[{\"name\": \"x\", \"size\": 900000}, {\"name\": \"x/y.txt\", \"data\": \"y\"}]", false},
    // A folder entry, then a file of that name.
    {"FileWhereAFolderWasMade", "[{\"name\": \"x/\"}, {\"name\": \"x\", \"data\": \"x\"}]", false},
};

class UnzipperWorkersTest : public testing::TestWithParam<WalkCase> {
 protected:
  // Extracts with `workers` threads into a fresh "out"; the records logged.
  std::vector<std::pair<std::string, std::string>> extract(unsigned workers, bool flatten, bool& extracted) {
    fs::remove_all(tmp_ / "out");
    LogCapture log;
    VNTUnzipper unzipper;
    unzipper.setWorkers(workers);
    EXPECT_TRUE(unzipper.openZip((tmp_ / "a.zip").string().c_str()));
    extracted = unzipper.unzipTo((tmp_ / "out").string().c_str(), flatten);
    std::vector<std::pair<std::string, std::string>> records;
    for (const VNTLogRecord& r : log.records()) records.emplace_back(r.tag.str(), r.detail.str());
    return records;
  }

  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_P(UnzipperWorkersTest, TreeAndLogAreThoseOfOneThread) {
  makeZip(tmp_ / "a.zip", GetParam().entries);
  bool alone = false;
  const auto aloneLog = extract(1, GetParam().flatten, alone);
  const auto aloneTree = snapshot(tmp_ / "out");
  ASSERT_FALSE(aloneTree.empty());
  for (unsigned workers : {2u, 3u, 8u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    bool extracted = !alone;
    EXPECT_EQ(extract(workers, GetParam().flatten, extracted), aloneLog);
    EXPECT_EQ(extracted, alone);
    EXPECT_EQ(snapshot(tmp_ / "out"), aloneTree);
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, UnzipperWorkersTest, testing::ValuesIn(kWalks),
                         [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.label); });

TEST(UnzipperWorkersSetup, MixedArchiveReplacesAndStreams) {
  // The mixed archive holds what the walk cases rely on: a replaced name, and
  // entries large enough to be streamed.
  suite_test::ScratchFolder tmp{"parcelkit"};
  makeZip(tmp / "a.zip", mixedEntries());
  LogCapture log;
  VNTUnzipper unzipper;
  unzipper.setWorkers(2);
  ASSERT_TRUE(unzipper.openZip((tmp / "a.zip").string().c_str()));
  ASSERT_TRUE(unzipper.unzipTo((tmp / "out").string().c_str(), false));
  EXPECT_TRUE(log.detailContains("Entry replaces a file extracted before it: "));
  const auto tree = snapshot(tmp / "out");
  EXPECT_EQ(tree.at("docs/part3.txt"), "the later entry wins");
  EXPECT_EQ(tree.at("big/dup.bin"), "later");
  EXPECT_EQ(tree.at("big/text.txt"), std::string(1500000, 'z'));
  EXPECT_EQ(tree.at("docs/part4.txt").size(), 1200000u);
}

// ---- a write that fails on a worker ------------------------------------------

struct WorkerFault {
  const char* label;
  platform::FaultOperation op;
  platform::Win32Error error;
};

const WorkerFault kWorkerFaults[] = {
    {"DiskFullOnWrite", platform::FaultOperation::fileWrite, platform::kErrorDiskFull},
    {"DiskFullOnClose", platform::FaultOperation::fileClose, platform::kErrorDiskFull},
    {"RenameRefused", platform::FaultOperation::renameFile, platform::kErrorAccessDenied},
};

class UnzipperWorkerFaultTest : public testing::TestWithParam<WorkerFault> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

// The fault strikes the first, a middle and the last call of its kind; which
// entry that is depends on how the workers interleave, so the outcome is
// checked file by file: each is whole or absent, and no temporary remains.
TEST_P(UnzipperWorkerFaultTest, FailsAndLeavesOnlyWholeFiles) {
  std::string json = "[";
  std::map<std::string, std::string> whole;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "f/entry" + std::to_string(i) + ".txt";
    const std::string data(40000 + 1000 * i, 'A' + i % 26);
    json += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"data\": \"" + data + "\"}";
    whole[name] = data;
  }
  json += ", {\"name\": \"f/large.bin\", \"size\": 1300000}]";
  makeZip(tmp_ / "a.zip", json);
  const std::string archive = (tmp_ / "a.zip").string();
  const std::string out = (tmp_ / "out").string();

  VNTUnzipper counter;
  counter.setWorkers(2);
  LogCapture quiet;
  platform::countCalls(true);
  ASSERT_TRUE(counter.openZip(archive.c_str()) && counter.unzipTo(out.c_str(), false));
  const std::uint64_t calls = platform::faultCallCount(GetParam().op);
  platform::countCalls(false);
  platform::clearFaults();
  whole["f/large.bin"] = snapshot(tmp_ / "out").at("f/large.bin");
  ASSERT_GT(calls, 2u);

  for (std::uint64_t nth : {std::uint64_t(1), calls / 2, calls}) {
    SCOPED_TRACE("call " + std::to_string(nth) + " of " + std::to_string(calls));
    fs::remove_all(tmp_ / "out");
    LogCapture log;
    bool extracted;
    {
      VNTUnzipper unzipper;
      unzipper.setWorkers(3);
      ASSERT_TRUE(unzipper.openZip(archive.c_str()));
      platform::ScopedFault fault(GetParam().op, static_cast<std::uint32_t>(nth), GetParam().error);
      extracted = unzipper.unzipTo(out.c_str(), false);
    }
    EXPECT_FALSE(extracted);
    EXPECT_TRUE(log.detailContains("Write error on "));
    EXPECT_TRUE(log.detailContains("unzipFile() returned False"));
    const auto found = snapshot(tmp_ / "out", false);
    EXPECT_LT(found.size(), whole.size());
    for (const auto& [name, content] : found) {
      ASSERT_TRUE(whole.count(name)) << "left behind: " << name;
      EXPECT_TRUE(whole.at(name) == content) << name << " is not whole";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, UnzipperWorkerFaultTest, testing::ValuesIn(kWorkerFaults),
                         [](const testing::TestParamInfo<WorkerFault>& i) { return std::string(i.param.label); });

}  // namespace
