// POSIX only: archives made by Info-ZIP and Python through the shell, links
// planted with symlink(2) (Wine makes none) and the system's file-size limit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"
#include "suite_test/files.h"
#include "suite_test/process.h"

namespace {

using namespace parcelkit_test;

// Each test gets its own scratch folder under tmp_, so archives, targets and planted links of one
// test never meet another's.
class UnzipperFaultPosixTest : public testing::Test {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

// A 300000-byte entry ahead of a small one; with the 100000-byte limit used below, the first entry
// is sure to hit the limit, and the second entry shows whether the walk went on.
constexpr const char* kTwoEntries =
    "[{\"name\": \"data.bin\", \"size\": 300000}, {\"name\": \"after.txt\", \"data\": \"x\"}]";

TEST_F(UnzipperFaultPosixTest, EncryptedEntryFailsBeforeAnythingIsWritten) {
  writeFile(tmp_ / "src" / "secret.txt", "classified");
  // zip -P encrypts the entry with a password, which the unzipper must refuse while it checks the
  // entry, before it creates the output file.
  ASSERT_EQ(run("cd '" + (tmp_ / "src").string() + "' && zip -q -P password ../e.zip secret.txt"), 0);
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "e.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(log.detailContains("Unsupported compression method or encryption: secret.txt"));
  EXPECT_FALSE(fs::exists(tmp_ / "out" / "secret.txt"));
}

// ---- links and failing writes --------------------------------------------------

TEST_F(UnzipperFaultPosixTest, LinkPlantedAtTargetIsReplacedNotFollowed) {
  writeFile(tmp_ / "victim.txt", "unmodified");
  fs::create_directories(tmp_ / "out");
  // A link already sits where a.txt will be extracted and points outside the target; writing
  // through it would change victim.txt.
  fs::create_symlink(tmp_ / "victim.txt", tmp_ / "out" / "a.txt");
  makeZip(tmp_ / "l.zip", "[{\"name\": \"a.txt\", \"data\": \"from the archive\"}]");
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "l.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(readFile(tmp_ / "victim.txt"), "unmodified");
  // The link itself is gone and a regular file holds the archive's data, while the file it pointed
  // at is untouched.
  EXPECT_FALSE(fs::is_symlink(tmp_ / "out" / "a.txt"));
  EXPECT_EQ(readFile(tmp_ / "out" / "a.txt"), "from the archive");
}

// The system's own file-size limit, not the hook: the write fails with the
// system's error and the older file stays.
TEST_F(UnzipperFaultPosixTest, RealFileSizeLimitFailsTheEntry) {
  if (!suite_test::supportsLimitedChild()) GTEST_SKIP() << "no file-size limit here";
  makeZip(tmp_ / "a.zip", kTwoEntries);
  writeFile(tmp_ / "out" / "data.bin", "yesterday's data");
  // The extraction runs under a 100000-byte file-size limit; the lambda folds both checks into one
  // number, 0 meaning the failure was reported and logged as a write error.
  const int result = suite_test::runLimitedChild(100000, [&] {
    LogCapture log;
    const bool extracted =
        VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false);
    return extracted ? 1 : !log.detailContains("Write error on ") ? 2 : 0;
  });
  EXPECT_EQ(result, 0) << "1: reported as success, 2: no write error recorded";
  // Only the older data.bin, unchanged: no partial copy of the new one, and after.txt was not
  // written either.
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{{"data.bin", "yesterday's data"}}));
}

// ---- overlapping entries ---------------------------------------------------------

TEST_F(UnzipperFaultPosixTest, OverlappingEntriesRefuseTheArchiveBeforeAnythingIsWritten) {
  // 40 directory records share one deflated entry of 1 MB.
  ASSERT_EQ(run("python3 '" + std::string(std::getenv("PARCELKIT_TEST_TOOLS")) + "/overlap_zip.py' '" +
                (tmp_ / "bomb.zip").string() + "' 40 1000000"),
            0);
  // 40 records of a 1000000-byte entry would expand to 40000000 bytes from an archive under 10000,
  // so the check proves the records really share their data.
  ASSERT_LT(fs::file_size(tmp_ / "bomb.zip"), 10000u);
  LogCapture log;
  EXPECT_FALSE(
      VNTUnzipper::unzip((tmp_ / "bomb.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(log.has("NDU: ", "Overlapping entries: the archive is refused"));
  // Nothing at all in the target: the overlap is found before the first entry is written.
  EXPECT_EQ(snapshot(tmp_ / "out"), (std::map<std::string, std::string>{}));
  // The same entry once, in an archive of its own making, extracts.
  ASSERT_EQ(run("python3 '" + std::string(std::getenv("PARCELKIT_TEST_TOOLS")) + "/overlap_zip.py' '" +
                (tmp_ / "one.zip").string() + "' 1 1000000"),
            0);
  // The same target is reused; after the refusal it is empty, so this run alone fills it.
  EXPECT_TRUE(
      VNTUnzipper::unzip((tmp_ / "one.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(fs::file_size(tmp_ / "out" / "f000.bin"), 1000000u);
}

// ---- links below the target ------------------------------------------------------

struct FolderLinkCase {
  const char* label;
  const char* link;   // made inside the target, pointing at the victim folder
  const char* entry;  // the entry that would pass through it
};

class FolderLinkTest : public testing::TestWithParam<FolderLinkCase> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_P(FolderLinkTest, EntryFailsAndNothingIsWrittenThroughTheLink) {
  const FolderLinkCase& c = GetParam();
  writeFile(tmp_ / "victim" / "readme.txt", "unmodified");
  // For "a/b" the folder a must exist first, so the link lands below the target rather than at it.
  fs::create_directories((tmp_ / "out" / c.link).parent_path());
  fs::create_symlink(tmp_ / "victim", tmp_ / "out" / c.link);
  makeZip(tmp_ / "l.zip", std::string("[{\"name\": \"") + c.entry + "\", \"data\": \"from the archive\"}]");
  LogCapture log;
  EXPECT_FALSE(VNTUnzipper::unzip((tmp_ / "l.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_TRUE(log.detailContains("Refused a link or file where a folder belongs: "));
  EXPECT_TRUE(log.has("NDU: ", "unzipFile() returned False"));
  // Whichever case runs, the victim folder keeps its one file with its old text, so nothing went
  // through the link.
  EXPECT_EQ(snapshot(tmp_ / "victim"), (std::map<std::string, std::string>{{"readme.txt", "unmodified"}}));
}

// Each entry name passes through the linked folder in its own way: replacing a file there, adding
// a file, adding a nested folder, a bare folder entry, and a link two levels down.
const FolderLinkCase kFolderLinks[] = {
    {"ReplacesAFile", "docs", "docs/readme.txt"},
    {"CreatesAFile", "docs", "docs/new.txt"},
    {"CreatesAFolder", "docs", "docs/sub/new.txt"},
    {"FolderEntry", "docs", "docs/sub/"},
    {"Deeper", "a/b", "a/b/readme.txt"},
};

INSTANTIATE_TEST_SUITE_P(Links, FolderLinkTest, testing::ValuesIn(kFolderLinks),
                         [](const testing::TestParamInfo<FolderLinkCase>& i) {
                           return std::string(i.param.label);
                         });

// Links are refused only below the target; a target that is itself a link is followed, and the
// files land in the folder it names.
TEST_F(UnzipperFaultPosixTest, TargetFolderNamedByTheCallerMayBeALink) {
  fs::create_directories(tmp_ / "real");
  fs::create_symlink(tmp_ / "real", tmp_ / "out");
  makeZip(tmp_ / "a.zip", "[{\"name\": \"docs/readme.txt\", \"data\": \"text\"}]");
  ASSERT_TRUE(VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(readFile(tmp_ / "real" / "docs" / "readme.txt"), "text");
}

TEST_F(UnzipperFaultPosixTest, NamesWithControlCharactersAreExtracted) {
  // The JSON escape \n gives a real newline in the stored name, and the extracted file keeps it as
  // it stands.
  makeZip(tmp_ / "a.zip", "[{\"name\": \"a\\nb.txt\", \"data\": \"x\"}]");
  EXPECT_TRUE(VNTUnzipper::unzip((tmp_ / "a.zip").string().c_str(), (tmp_ / "out").string().c_str(), false));
  EXPECT_EQ(readFile(tmp_ / "out" / "a\nb.txt"), "x");
}

}  // namespace
