// VNTZipUtilityHelper: manifest lines and the names they list, the two error
// results, and finding and deleting files in a real folder.
#include <gtest/gtest.h>

#include "ArchiveMaker.h"
#include "NameListValues.h"
#include "ManifestLines.h"
#include "parcelkit/VNTZipUtilityHelper.h"
#include "platform/fault_injection.h"

namespace {

using namespace parcelkit_test;

// The label becomes the gtest case name. The content is written to disk as the manifest. The
// expected names must come back in this order, duplicates included.
struct ManifestCase {
  const char* label;
  std::string content;
  std::vector<std::string> expected;
};

// Each test gets its own scratch folder, because gtest builds a new fixture object for every case.
class ManifestTest : public testing::TestWithParam<ManifestCase> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

// The sentinels "untouched" and 7 show that a successful read writes neither the message text nor
// the result code.
TEST_P(ManifestTest, ListsTheNamedFiles) {
  const fs::path manifest = tmp_ / "package.lst";
  writeFile(manifest, GetParam().content);
  VNTString text("untouched");
  unsigned code = 7;
  auto list = VNTZipUtilityHelper::getPackageFileNames(text, manifest.string().c_str(), code);
  EXPECT_EQ(names(list), GetParam().expected);
  EXPECT_EQ(text.str(), "untouched");
  EXPECT_EQ(code, 7u);
}

// 505 'x' characters plus the six of "File=/" make a line of exactly 511. That is the longest line
// the cases below still accept: one more character ("y") and the line is skipped.
const std::string k511(511 - 6, 'x');  // "File=/" + this is 511 characters

// For NulEndsTheLine, the explicit length 20 keeps the embedded NUL and the "tail" after it, and
// it stops before the final newline. So that string is "File=/a", NUL, "tail", newline, then
// "File=/b" with no line end. In QuotesOnlyAtTheEndsAreTrimmed, the value from its first slash is
// /a"b"" and dropping the trailing quotes leaves /a"b.
const ManifestCase kManifests[] = {
    {"PlainKey", "File=/a/b.ndu\n", {"/a/b.ndu"}},
    {"BlanksAndQuotesAroundTheEquals",
     "File=/a/b.ndu\nno key here\nFile = \"/c/d.upf\"\n",
     {"/a/b.ndu", "/c/d.upf"}},
    {"TabsAndBlanksAroundTheKey", "\t File\t=\t/t/u.ena\n", {"/t/u.ena"}},
    {"KeyMustStandUnbrokenInTheLine", "Fi le=/t/u.ena\n", {}},
    {"FilenameIsNotTheKey", "Filename=/x/y\n", {}},
    {"TextBeforeTheKeyCounts", "#File=/x/y\nMyFile=/m/n\n", {"/x/y", "/m/n"}},
    {"ValueFromItsFirstSlash", "File=sub/c.ena\n", {"/c.ena"}},
    {"NoSlashListsNothing", "File=c.ena\nFile=\n", {}},
    {"BlanksInsideTheValueStay", "File=/my docs/a b.ndu\n", {"/my docs/a b.ndu"}},
    {"LetterCaseCounts", "file=/a\nFILE=/b\n", {}},
    {"OrderAndRepeatsKept", "File=/b\nFile=/a\nFile=/b\n", {"/b", "/a", "/b"}},
    {"LastLineWithoutLineEnd", "File=/a\nFile=/last.ndu", {"/a", "/last.ndu"}},
    {"CrLfLineEnds", "File=/a.ndu\r\nFile=\"/b.ndu\"\r\n", {"/a.ndu", "/b.ndu"}},
    {"OnlyTheFirstKeyCounts", "File=/a File=/b\n", {"/a File=/b"}},
    {"QuotesOnlyAtTheEndsAreTrimmed", "File=\"\"/a\"b\"\"\n", {"/a\"b"}},
    {"NulEndsTheLine", std::string("File=/a\0tail\nFile=/b\n", 20), {"/a", "/b"}},
    {"LineOf511CharactersCounts", "File=/" + k511 + "\nFile=/next\n", {"/" + k511, "/next"}},
    {"LineOf511CharactersWithCrLfCounts", "File=/" + k511 + "\r\nFile=/next\n", {"/" + k511, "/next"}},
    {"LongerLineIsSkippedWholeAndReadingGoesOn",
     "File=/first\nFile=/" + k511 + "y\nFile=/" + std::string(100000, 'z') + "\nFile=/after\n",
     {"/first", "/after"}},
    {"LongLastLineWithoutLineEnd", "File=/first\nFile=/" + std::string(600, 'z'), {"/first"}},
    {"Empty", "", {}},
};

// gtest accepts only letters, digits and underscores in a generated name, and each name must be
// unique, so every label must keep to that.
INSTANTIATE_TEST_SUITE_P(Lines, ManifestTest, testing::ValuesIn(kManifests),
                         [](const testing::TestParamInfo<ManifestCase>& info) {
                           return std::string(info.param.label);
                         });

// An empty char string and a default VNTString both give 0x5500 and a non-null, empty list. A path
// that cannot be opened gives 0x5501 and a message ending in that path.
TEST(ManifestErrorTest, NoPathAndAManifestThatCannotBeOpened) {
  VNTString text;
  unsigned code = 0;
  EXPECT_EQ(VNTZipUtilityHelper::getPackageFileNames(text, "", code)->count(), 0u);
  EXPECT_EQ(code, 0x5500u);
  EXPECT_EQ(text.str(), "'.lst' file is not specified.");

  // The code is reset so that the next check proves this call sets 0x5500 itself, not the previous
  // call.
  code = 0;
  auto list = VNTZipUtilityHelper::getPackageFileNames(text, VNTString(), code);
  EXPECT_FALSE(list.IsNull());
  EXPECT_EQ(code, 0x5500u);

  suite_test::ScratchFolder tmp{"parcelkit"};
  const std::string missing = (tmp / "missing.lst").string();
  EXPECT_EQ(VNTZipUtilityHelper::getPackageFileNames(text, missing.c_str(), code)->count(), 0u);
  EXPECT_EQ(code, 0x5501u);
  EXPECT_EQ(text.str(), "Failed to open " + missing);
}

TEST(ManifestErrorTest, ReadErrorsEndTheReading) {
  // This file opens and its first read fails: no names, no error result, an end.
  suite_test::ScratchFolder tmp{"parcelkit"};
  writeFile(tmp / "a.lst", "File=/a\n");
  VNTString text("untouched");
  unsigned code = 7;
  {
    // The fault makes the first file read fail with kErrorReadFault only while this scope lasts.
    // The braces keep it from touching the later folder call.
    platform::ScopedFault fault(platform::FaultOperation::fileRead, 1, platform::kErrorReadFault);
    EXPECT_EQ(VNTZipUtilityHelper::getPackageFileNames(text, (tmp / "a.lst").string().c_str(), code)->count(),
              0u);
  }
  EXPECT_EQ(code, 7u);
  // A folder does not open as a manifest.
  EXPECT_EQ(VNTZipUtilityHelper::getPackageFileNames(text, tmp.path().string().c_str(), code)->count(), 0u);
  // Opening a folder counts as an open failure, so it gets the same code as a missing file.
  EXPECT_EQ(code, 0x5501u);
}

// A source that hands out its text `step` bytes at a time, then fails.
TEST(ManifestLinesTest, ReadErrorInTheMiddleKeepsTheWholeLinesBeforeIt) {
  // Step 1 delivers "\r" and "\n" in separate reads. Step 3 splits lines mid-text. Step 4096 hands
  // over the whole text in one read.
  for (std::size_t step : {1u, 3u, 4096u}) {
    const std::string text = "File=/a\r\nFile=/b\nFile=/c-cut-short";
    std::size_t at = 0;
    // Each call copies min(step, size, remaining) bytes and reports the count in got. Once the
    // text is used up, the call returns kErrorReadFault. So "File=/c-cut-short", which has no line
    // end, is never returned as a line.
    parcelkit::ManifestLines lines([&](char* buffer, std::size_t size, std::size_t& got) {
      if (at == text.size()) return platform::kErrorReadFault;
      got = std::min({step, size, text.size() - at});
      text.copy(buffer, got, at);
      at += got;
      return platform::kErrorSuccess;
    });
    std::vector<std::string> read;
    std::string line;
    while (lines.next(line)) read.push_back(line);
    EXPECT_EQ(read, (std::vector<std::string>{"File=/a", "File=/b"})) << step;
    // After the failure, failed() stays true and next() keeps returning false instead of reading
    // again.
    EXPECT_TRUE(lines.failed());
    EXPECT_FALSE(lines.next(line));
  }
}

class PackageFolderTest : public testing::Test {
 protected:
  // The trailing "/" makes the folder text a real folder, not a name prefix. The test at 147
  // depends on that difference.
  std::string folder() const { return tmp_.path().string() + "/pkg/"; }
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_F(PackageFolderTest, GetListFileGivesTheFirstManifestOrTheFolder) {
  writeFile(tmp_ / "pkg/b.lst", "");
  writeFile(tmp_ / "pkg/a.lst", "");
  writeFile(tmp_ / "pkg/c.ndu", "");
  VNTString text("untouched");
  unsigned code = 7;
  // The expected answer is a.lst, even though b.lst was written first and c.ndu is ignored.
  EXPECT_EQ(VNTZipUtilityHelper::getListFile(folder().c_str(), text, code).str(), folder() + "a.lst");
  EXPECT_EQ(code, 7u);

  // Without a separator the folder text is a name prefix: pkg*.lst beside pkg.
  writeFile(tmp_ / "pkgz.lst", "");
  // The text "…/pkg" matches pkgz.lst beside the pkg folder, not anything inside it.
  const std::string bare = tmp_.path().string() + "/pkg";
  EXPECT_EQ(VNTZipUtilityHelper::getListFile(bare.c_str(), text, code).str(), bare + "z.lst");

  fs::remove(tmp_ / "pkg/a.lst");
  fs::remove(tmp_ / "pkg/b.lst");
  // With no manifest left, the call hands back the folder text unchanged. It sets 0x5502 and a
  // message that carries the underlying error number.
  EXPECT_EQ(VNTZipUtilityHelper::getListFile(folder().c_str(), text, code).str(), folder());
  EXPECT_EQ(code, 0x5502u);
  EXPECT_EQ(text.str(), "GetFirstFile failed, error was 2");
}

// B.LST is removed as well as a.lst. a.lst.bak, the folder named folder.lst, and sub/d.lst in the
// subfolder all stay.
TEST_F(PackageFolderTest, DeleteLstFileDeletesOnlyTheManifests) {
  writeFile(tmp_ / "pkg/a.lst", "");
  writeFile(tmp_ / "pkg/B.LST", "");
  writeFile(tmp_ / "pkg/a.lst.bak", "");
  writeFile(tmp_ / "pkg/c.ndu", "");
  writeFile(tmp_ / "pkg/sub/d.lst", "");
  fs::create_directories(tmp_ / "pkg/folder.lst");
  const std::string bare = tmp_.path().string() + "/pkg";  // the separator is added
  VNTZipUtilityHelper::deleteLstFile(bare.c_str());
  EXPECT_EQ(snapshot(tmp_ / "pkg"), (std::map<std::string, std::string>{{"a.lst.bak", ""},
                                                                        {"c.ndu", ""},
                                                                        {"folder.lst", "<folder>"},
                                                                        {"sub", "<folder>"},
                                                                        {"sub/d.lst", ""}}));
}

TEST_F(PackageFolderTest, DeleteFileMatchesInTheFolderThePatternNames) {
  writeFile(tmp_ / "pkg/a.tmp", "");
  writeFile(tmp_ / "pkg/sub/a.tmp", "");
  writeFile(tmp_ / "pkg/sub/b.tmp", "");
  writeFile(tmp_ / "pkg/sub/keep.ndu", "");
  // The folder part of the pattern selects sub, so pkg/a.tmp survives this call. The later "*"
  // removes it but leaves sub/keep.ndu.
  VNTZipUtilityHelper::deleteFile(folder().c_str(), "sub/*.tmp");
  EXPECT_EQ(snapshot(tmp_ / "pkg", false),
            (std::map<std::string, std::string>{{"a.tmp", ""}, {"sub/keep.ndu", ""}}));
  VNTZipUtilityHelper::deleteFile(folder().c_str(), "*.missing");  // nothing matches: nothing happens
  VNTZipUtilityHelper::deleteFile(folder().c_str(), "*");
  EXPECT_EQ(snapshot(tmp_ / "pkg", false), (std::map<std::string, std::string>{{"sub/keep.ndu", ""}}));
}

TEST_F(PackageFolderTest, EmptyFolderTextDeletesNothing) {
  writeFile(tmp_ / "here.lst", "");
  const fs::path before = fs::current_path();
  // The current folder is moved into the scratch folder, so an empty folder text that resolved to
  // "here" would find here.lst. It is restored before the check.
  fs::current_path(tmp_.path());
  VNTZipUtilityHelper::deleteLstFile("");
  VNTZipUtilityHelper::deleteFile(VNTString(), "*");
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(tmp_ / "here.lst"));
}

}  // namespace
