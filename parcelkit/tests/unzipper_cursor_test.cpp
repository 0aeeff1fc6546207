// Opening, closing, copies, the entry cursor with its extension filter, and
// what getFileInfo reports.
#include <gtest/gtest.h>

#include <zlib.h>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"

namespace {

using namespace parcelkit_test;

// Each test gets a fresh scratch folder holding bundle.ndu with six entries. There is one stored
// entry, a folder entry with a trailing slash, a name written with backslashes, two entries whose
// extension differs only in letter case, one with no extension, and "flagged", whose attribute
// value 16 makes getFileInfo report it as a folder.
class UnzipperCursorTest : public testing::Test {
 protected:
  void SetUp() override {
    // The ".ndu" suffix matters: openZip derives the output folder by dropping it, so tests below
    // expect output under tmp_/bundle.
    archive_ = tmp_ / "bundle.ndu";
    makeZip(archive_,
            "[{\"name\": \"readme.txt\", \"data\": \"hello\", \"method\": \"stored\"},"
            " {\"name\": \"docs/\"},"
            " {\"name\": \"docs\\\\win\\\\a.NDU\", \"data\": \"first\"},"
            " {\"name\": \"pkg/b.ndu\", \"data\": \"second\"},"
            " {\"name\": \"noext\", \"data\": \"z\"},"
            " {\"name\": \"flagged\", \"attr\": 16}]");
  }
  suite_test::ScratchFolder tmp_{"parcelkit"};
  fs::path archive_;
};

TEST_F(UnzipperCursorTest, FileInfoDescribesEachEntry) {
  VNTUnzipper u;
  ASSERT_TRUE(u.openZip(archive_.string().c_str()));
  ASSERT_EQ(u.getFileCount(), 6u);
  UZ_FileInfo info;
  ASSERT_TRUE(u.getFileInfo(0, info));
  EXPECT_STREQ(info.fileName, "readme.txt");
  EXPECT_EQ(info.compressionMethod, 0u);
  EXPECT_EQ(info.uncompressedSize, 5u);
  EXPECT_EQ(info.compressedSize, 5u);
  EXPECT_EQ(info.crc, crc32(0, reinterpret_cast<const Bytef*>("hello"), 5));
  // This is the DOS date in the high half and the time in the low half. Year 40 counts from 1980,
  // giving 2020, then month 1 and day 2. The time is 3:04, and the seconds field 3 counts
  // two-second steps, giving 6 seconds.
  EXPECT_EQ(info.dosDate, (40ul << 9 | 1ul << 5 | 2ul) << 16 | (3ul << 11 | 4ul << 5 | 3ul));
  EXPECT_FALSE(info.isFolder);

  struct Expect {
    unsigned index;
    const char* name;
    bool folder;
  };
  // Entry 2 was stored with backslashes yet comes back with forward slashes before nativeName.
  // Entry 5 has no trailing slash but is a folder through its attributes alone.
  for (const Expect& e : {Expect{1, "docs/", true}, Expect{2, "docs/win/a.NDU", false},
                          Expect{4, "noext", false}, Expect{5, "flagged", true}}) {
    ASSERT_TRUE(u.getFileInfo(e.index, info)) << e.name;
    EXPECT_STREQ(info.fileName, nativeName(e.name).c_str());
    EXPECT_EQ(info.isFolder, e.folder) << e.name;
  }
  // Index 6 equals the count, so it is one past the end: both reading it and moving the cursor
  // there must fail.
  EXPECT_FALSE(u.getFileInfo(6, info));
  EXPECT_FALSE(u.gotoFile(u.getFileCount()));
  EXPECT_TRUE(u.gotoFile(0));
}

struct FilterCase {
  const char* label;
  const char* extension;
  bool found;
};

class ExtensionFilterTest : public UnzipperCursorTest, public testing::WithParamInterface<FilterCase> {};

// The filter compares extensions without regard to letter case and skips "noext" and the folders.
// A failed search leaves the cursor on the last entry instead of resetting it.
TEST_P(ExtensionFilterTest, StopsOnEntriesWithTheExtensionInAnyLetterCase) {
  VNTUnzipper u;
  ASSERT_TRUE(u.openZip(archive_.string().c_str()));
  UZ_FileInfo info;
  if (!GetParam().found) {
    EXPECT_FALSE(u.gotoFirstFile(GetParam().extension));
    ASSERT_TRUE(u.getFileInfo(info));
    EXPECT_STREQ(info.fileName, "flagged");  // the last entry stays current
    return;
  }
  ASSERT_TRUE(u.gotoFirstFile(GetParam().extension));
  ASSERT_TRUE(u.getFileInfo(info));
  EXPECT_STREQ(info.fileName, nativeName("docs/win/a.NDU").c_str());
  ASSERT_TRUE(u.gotoNextFile(GetParam().extension));
  ASSERT_TRUE(u.getFileInfo(info));
  EXPECT_STREQ(info.fileName, nativeName("pkg/b.ndu").c_str());
  EXPECT_FALSE(u.gotoNextFile(GetParam().extension));
  ASSERT_TRUE(u.getFileInfo(info));
  EXPECT_STREQ(info.fileName, "flagged");
}

// A leading dot is not stripped, so ".ndu" matches nothing and takes the not-found path.
const FilterCase kFilters[] = {{"Lower", "ndu", true},
                               {"Upper", "NDU", true},
                               {"Mixed", "nDu", true},
                               {"NoEntryHasIt", "upf", false},
                               {"LeadingDot", ".ndu", false}};

INSTANTIATE_TEST_SUITE_P(Extensions, ExtensionFilterTest, testing::ValuesIn(kFilters),
                         [](const testing::TestParamInfo<FilterCase>& i) {
                           return std::string(i.param.label);
                         });

TEST_F(UnzipperCursorTest, UnfilteredWalkVisitsEveryEntryOnce) {
  VNTUnzipper u;
  ASSERT_TRUE(u.openZip(archive_.string().c_str()));
  unsigned visited = 0;
  // An empty string and a null pointer both mean no filter, so the walk counts all six entries.
  for (bool more = u.gotoFirstFile(""); more; more = u.gotoNextFile(nullptr)) ++visited;
  EXPECT_EQ(visited, 6u);
}

TEST_F(UnzipperCursorTest, OpenSetsOutputFolderAndUnzipExtractsThere) {
  LogCapture log;
  // The constructor opens the archive and sets the output folder as openZip does, so unzip needs
  // no folder argument.
  VNTUnzipper u(archive_.string().c_str());
  ASSERT_TRUE(u.unzip(false));
  const fs::path out = tmp_ / "bundle";
  EXPECT_EQ(readFile(out / "docs" / "win" / "a.NDU"), "first");
  EXPECT_TRUE(fs::is_directory(out / "flagged"));
  EXPECT_TRUE(fs::is_directory(out / "docs"));
  // One record per entry, folders included, before it is extracted.
  for (const char* name : {"readme.txt", "docs/", "docs/win/a.NDU", "pkg/b.ndu", "noext", "flagged"}) {
    EXPECT_TRUE(log.has("NDU: Unzipping ", nativeName(name))) << name;
  }
  // Folder entries land under the folder passed, flatten or not.
  ASSERT_TRUE(u.unzipTo((tmp_ / "flat").string().c_str(), true));
  EXPECT_EQ(snapshot(tmp_ / "flat"), (std::map<std::string, std::string>{{"a.NDU", "first"},
                                                                         {"b.ndu", "second"},
                                                                         {"docs", "<folder>"},
                                                                         {"flagged", "<folder>"},
                                                                         {"noext", "z"},
                                                                         {"readme.txt", "hello"}}));
}

TEST_F(UnzipperCursorTest, OpenCloseAndOutputFolderRules) {
  LogCapture log;
  VNTUnzipper u;
  // Closing an unzipper that was never opened fails, and opening a null or empty name fails before
  // anything is logged.
  EXPECT_FALSE(u.closeZip());
  EXPECT_FALSE(u.openZip(VNTString()));
  EXPECT_FALSE(u.openZip(""));
  EXPECT_TRUE(log.records().empty());
  EXPECT_FALSE(u.unzipTo((tmp_ / "x").string().c_str(), false));  // not open: no log either
  EXPECT_TRUE(log.records().empty());

  ASSERT_TRUE(u.openZip(archive_.string().c_str()));
  // A null target and a path that names a plain file are both refused with the same record,
  // carrying an empty name and the path respectively.
  EXPECT_FALSE(u.unzipTo(VNTString(), false));
  EXPECT_TRUE(log.has("NDU: folder does not exist or cannot be created", ""));
  writeFile(tmp_ / "plain", "p");
  EXPECT_FALSE(u.unzipTo((tmp_ / "plain").string().c_str(), false));
  EXPECT_TRUE(log.has("NDU: folder does not exist or cannot be created", (tmp_ / "plain").string()));

  ASSERT_TRUE(u.gotoFile(0));
  // The expected record text is matched exactly as the library writes it.
  EXPECT_FALSE(u.unzipFile((tmp_ / "plain").string().c_str(), false));
  EXPECT_TRUE(log.has("NDU: Cannot created folder ", (tmp_ / "plain").string()));
  ASSERT_TRUE(u.unzipFile(VNTString(), false));  // a null folder means the output folder
  EXPECT_EQ(readFile(tmp_ / "bundle" / "readme.txt"), "hello");
  fs::remove_all(tmp_ / "bundle");

  // A refused setOutputFolder leaves the folder that openZip set.
  EXPECT_FALSE(u.setOutputFolder((tmp_ / "plain").string().c_str()));
  ASSERT_TRUE(u.unzip(false));
  EXPECT_TRUE(fs::exists(tmp_ / "bundle" / "readme.txt"));  // the folder stayed as openZip set it
  // A missing chain of parent folders is created at once, before any extraction.
  ASSERT_TRUE(u.setOutputFolder((tmp_ / "chosen" / "deep").string().c_str()));
  EXPECT_TRUE(fs::is_directory(tmp_ / "chosen" / "deep"));
  ASSERT_TRUE(u.unzip(false));
  EXPECT_TRUE(fs::exists(tmp_ / "chosen" / "deep" / "readme.txt"));

  EXPECT_TRUE(u.closeZip());
  // A second close fails, and unzip on a closed unzipper fails.
  EXPECT_FALSE(u.closeZip());
  EXPECT_FALSE(u.unzip(false));
}

// The archive is shared by every copy: closing one copy returns true while the others keep
// reading, and only the last holder's close releases it.
TEST_F(UnzipperCursorTest, CopiesShareTheArchiveAndCloseItOnce) {
  auto open = [&] {
    VNTUnzipper u;
    EXPECT_TRUE(u.openZip(archive_.string().c_str()));
    return u;
  };
  VNTUnzipper copy(open());  // the original is gone: the copy still reads
  EXPECT_EQ(copy.getFileCount(), 6u);
  VNTUnzipper assigned;
  assigned = copy;
  UZ_FileInfo info;
  ASSERT_TRUE(copy.gotoFile(3));
  ASSERT_TRUE(assigned.getFileInfo(info));  // one cursor for both
  EXPECT_STREQ(info.fileName, nativeName("pkg/b.ndu").c_str());
  EXPECT_TRUE(copy.closeZip());
  EXPECT_EQ(assigned.getFileCount(), 6u);
  EXPECT_TRUE(assigned.closeZip());  // the last holder really closes
  EXPECT_FALSE(assigned.closeZip());
  // Assigning over an open unzipper releases its own archive (no leak under ASan).
  VNTUnzipper a = open(), b = open();
  a = b;
  EXPECT_EQ(a.getFileCount(), 6u);
}

}  // namespace
