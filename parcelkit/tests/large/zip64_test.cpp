// Entries of 4 GiB and more (zip64), written from a sparse file and read back:
// slow (several GB pass through deflate and inflate, and are written once), so
// kept out of the quick test run and run as a stage of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "ArchiveMaker.h"
#include "parcelkit/UZ_FileInfo.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipper.h"

namespace {

using namespace parcelkit_test;

// Past 4 GiB by a little more than one read piece, with a marker at the end so
// that the last bytes are seen to arrive.
constexpr std::uint64_t kSize = 0x100000000ull + 70000;
const std::string kMarker = "the end of a large file";

TEST(Zip64Test, SourceOf4GiBAndMoreIsWrittenAsZip64AndReadsBack) {
  suite_test::ScratchFolder tmp{"parcelkit"};
  const fs::path big = tmp / "big.log";
  {
    std::ofstream out(big, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kSize - kMarker.size()));
    out << kMarker;
  }
  ASSERT_EQ(fs::file_size(big), kSize);

  // The source goes only because its archive is complete and valid.
  ASSERT_TRUE(VNTZipper::zipFileAndDeleteOrig(big.c_str()));
  EXPECT_FALSE(fs::exists(big));
  const fs::path archive = tmp / "big.log.zip";
  EXPECT_EQ(run("unzip -tq '" + archive.string() + "' > /dev/null"), 0) << "Info-ZIP refuses the archive";

  VNTUnzipper unzipper(archive.c_str());
  UZ_FileInfo info;
  ASSERT_TRUE(unzipper.getFileInfo(0, info));
  EXPECT_STREQ(info.fileName, "big.log");
  EXPECT_EQ(static_cast<std::uint64_t>(info.uncompressedSize), kSize);
  ASSERT_TRUE(unzipper.unzipTo((tmp / "out").c_str(), false));
  const fs::path extracted = tmp / "out" / "big.log";
  EXPECT_EQ(fs::file_size(extracted), kSize);
  std::ifstream in(extracted, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(kSize - kMarker.size()));
  std::string tail(kMarker.size(), '\0');
  in.read(&tail[0], static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(tail, kMarker);
}

TEST(Zip64Test, Zip64EntryWrittenByInfoZipExtracts) {
  suite_test::ScratchFolder tmp{"parcelkit"};
  const fs::path big = tmp / "src" / "big.bin";
  fs::create_directories(big.parent_path());
  {
    std::ofstream out(big, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kSize - kMarker.size()));
    out << kMarker;
  }
  ASSERT_EQ(run("cd '" + big.parent_path().string() + "' && zip -q -1 ../big.zip big.bin"), 0);
  fs::remove(big);
  ASSERT_TRUE(VNTUnzipper::unzip((tmp / "big.zip").c_str(), (tmp / "out").c_str(), false));
  EXPECT_EQ(fs::file_size(tmp / "out" / "big.bin"), kSize);
}

}  // namespace
