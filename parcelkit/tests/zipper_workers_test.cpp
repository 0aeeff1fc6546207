// VNTZipper with worker threads: the archive is byte for byte what the calling
// thread alone writes, for every kind of entry and when the list stops at a
// source that cannot be added; nothing is left beside the archive.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ArchiveMaker.h"
#include "ZipWorkers.h"
#include "parcelkit/VNTZipper.h"

namespace {

using namespace parcelkit_test;

struct Corpus {
  const char* label;
  // Sizes of the sources in list order; kMissing names a file that is not there.
  std::vector<long> sizes;
  bool random;             // incompressible bytes instead of text
  std::size_t inFlight;    // bytes the workers may hold in memory
  bool added;              // what addFilesToZip returns
};

constexpr long kMissing = -1;

// A large entry, then many that each outgrow what the bound leaves: they
// finish ahead of it and wait in temporary files, more of them than may wait
// at once, so that entries stop starting until the large one is written.
std::vector<long> manyWaitingInFiles() {
  std::vector<long> sizes{4 << 20};
  sizes.insert(sizes.end(), 48, 70000);
  return sizes;
}

std::string contents(long size, bool random, unsigned seed) {
  std::mt19937 rng(seed);
  std::string data(static_cast<std::size_t>(size), '\0');
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = random ? static_cast<char>(rng()) : static_cast<char>("parcel entry text\n"[(i + seed) % 18]);
  }
  return data;
}

class ZipperWorkersTest : public testing::TestWithParam<Corpus> {
 protected:
  void TearDown() override { parcelkit::zipWorkersInFlightBytes = saved_; }

  // Zips the list with `workers` threads into its own folder; returns the archive's bytes.
  std::string zip(const std::vector<std::string>& paths, unsigned workers, bool& added) {
    const fs::path folder = tmp_ / ("out" + std::to_string(workers));
    fs::create_directories(folder);
    const std::string archive = (folder / "bundle.zip").string();
    VNTSmrPtr<VNTValSlist<VNTString>> list(new VNTValSlist<VNTString>());
    for (const std::string& path : paths) list->append(path.c_str());
    VNTZipper zipper;
    if (workers > 1) zipper.setWorkers(workers);
    EXPECT_TRUE(zipper.openZip(archive.c_str(), false));
    added = zipper.addFilesToZip(list);
    EXPECT_TRUE(zipper.closeZip());
    // No temporary file stays beside the archive.
    EXPECT_EQ(snapshot(folder).size(), 1u) << "workers " << workers;
    return readFile(archive);
  }

  suite_test::ScratchFolder tmp_{"parcelkit"};
  std::size_t saved_ = parcelkit::zipWorkersInFlightBytes;
};

TEST_P(ZipperWorkersTest, ArchiveIsTheOneThreadArchive) {
  const Corpus& corpus = GetParam();
  parcelkit::zipWorkersInFlightBytes = corpus.inFlight;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < corpus.sizes.size(); ++i) {
    const fs::path path = tmp_ / "src" / ("file" + std::to_string(i) + ".dat");
    if (corpus.sizes[i] != kMissing) writeFile(path, contents(corpus.sizes[i], corpus.random, unsigned(i)));
    paths.push_back(path.string());
  }
  bool addedAlone = false;
  const std::string alone = zip(paths, 1, addedAlone);
  EXPECT_EQ(addedAlone, corpus.added);
  for (unsigned workers : {2u, 3u, 8u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    bool added = !corpus.added;
    const std::string together = zip(paths, workers, added);
    EXPECT_EQ(added, corpus.added);
    ASSERT_EQ(together.size(), alone.size());
    EXPECT_TRUE(together == alone);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpora, ZipperWorkersTest,
    testing::Values(
        Corpus{"SmallFiles", {10, 300, 4000, 1, 70000, 20, 5, 900, 64 * 1024, 3}, false, 32u << 20, true},
        // Each large entry outgrows the whole bound: it is held in memory
        // first, then goes on in a temporary file.
        Corpus{"LargerThanInFlightSpilled", {5 << 20, 100, 4 << 20}, true, 3 << 20, true},
        Corpus{"ManyEntriesWaitInTemporaryFiles", manyWaitingInFiles(), true, 64 << 10, true},
        Corpus{"Incompressible", {200000, 65536, 65537, 1 << 20}, true, 32u << 20, true},
        Corpus{"EmptyFiles", {0, 0, 10, 0}, false, 32u << 20, true},
        // The list stops at the missing source; the entries before it stay.
        Corpus{"StopsAtMissingSource", {5000, 100000, kMissing, 300}, true, 32u << 20, false}),
    [](const testing::TestParamInfo<Corpus>& info) { return std::string(info.param.label); });

}  // namespace
