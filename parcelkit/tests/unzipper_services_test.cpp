// The static services: package extensions, deletion, folders and wildcard searches.
#include <gtest/gtest.h>

#include "ArchiveMaker.h"
#include "NameListValues.h"
#include "parcelkit/VNTUnzipper.h"

namespace {

using namespace parcelkit_test;

// Each case names a path and the answers expected from isZipFile (zip) and isNDUFile (ndu).
struct ExtensionCase {
  const char* label;
  const char* path;
  bool zip;
  bool ndu;
};

class PackageExtensionTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(PackageExtensionTest, RecognisesPackageFiles) {
  EXPECT_EQ(VNTUnzipper::isZipFile(GetParam().path), GetParam().zip);
  EXPECT_EQ(VNTUnzipper::isNDUFile(GetParam().path), GetParam().ndu);
}

// By these cases, isZipFile accepts ".pbu" but not ".zip", and isNDUFile accepts ".ena", ".ndu"
// and ".upf". "A.PBU" is refused, and only the final name counts: "dir.ndu/file" and
// "archive.pbu.bak" fail. A bare "ndu" with no dot fails too.
const ExtensionCase kExtensions[] = {
    {"Bundle", "bundle.pbu", true, false},
    {"PlainZip", "update.zip", false, false},
    {"Ena", "x.ena", false, true},
    {"NduInAFolder", "/pkg/a.ndu", false, true},
    {"Upf", "a.upf", false, true},
    {"BundleInCapitals", "A.PBU", false, false},
    {"FolderNamedLikeAPackage", "dir.ndu/file", false, false},
    {"BundleBackup", "archive.pbu.bak", false, false},
    {"Empty", "", false, false},
    {"ExtensionWithoutDot", "ndu", false, false},
};

INSTANTIATE_TEST_SUITE_P(Paths, PackageExtensionTest, testing::ValuesIn(kExtensions),
                         [](const testing::TestParamInfo<ExtensionCase>& i) {
                           return std::string(i.param.label);
                         });

class ServicesTest : public testing::Test {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

// "*.lst" matches "A.LST" as well as "b.lst", and folders such as "sub.lst" are listed too. "*"
// also lists "." and "..". A search with no match returns an empty, non-null list, sets code
// 0x5502 and puts the system error in the text.
TEST_F(ServicesTest, SearchReportsMatchesAndItsTwoErrors) {
  writeFile(tmp_ / "b.lst", "");
  writeFile(tmp_ / "A.LST", "");
  writeFile(tmp_ / "c.txt", "");
  fs::create_directories(tmp_ / "sub.lst");
  VNTString text("untouched");
  // text and code are seeded so the test can show that successful searches leave them untouched.
  unsigned code = 7;
  EXPECT_EQ(names(VNTUnzipper::searchFile((tmp_ / "*.lst").string().c_str(), text, code)),
            (std::vector<std::string>{"A.LST", "b.lst", "sub.lst"}));
  EXPECT_EQ(names(VNTUnzipper::searchFile((tmp_ / "*").string().c_str(), text, code)),
            (std::vector<std::string>{".", "..", "A.LST", "b.lst", "c.txt", "sub.lst"}));
  EXPECT_EQ(text.str(), "untouched");
  EXPECT_EQ(code, 7u);

  auto none = VNTUnzipper::searchFile((tmp_ / "*.ndu").string().c_str(), text, code);
  EXPECT_FALSE(none.IsNull());
  EXPECT_EQ(none->count(), 0u);
  EXPECT_EQ(code, 0x5502u);
  EXPECT_EQ(text.str(), "GetFirstFile failed, error was 2");

  VNTUnzipper::searchFile((tmp_ / "missing" / "*.lst").string().c_str(), text, code);
  EXPECT_EQ(code, 0x5502u);
  EXPECT_EQ(text.str(), "GetFirstFile failed, error was 3");
}

// Each missing level is created, and an existing folder given with a trailing separator still
// succeeds. The call fails where a file holds the name or stands on the way, and on an empty or
// null path.
TEST_F(ServicesTest, CreateFolderMakesEveryMissingLevel) {
  EXPECT_TRUE(VNTUnzipper().createFolder((tmp_ / "a" / "b" / "c").string().c_str()));
  EXPECT_TRUE(fs::is_directory(tmp_ / "a" / "b" / "c"));
  EXPECT_TRUE(VNTUnzipper().createFolder(
      (tmp_ / "a" / "b" / "c" / "").string().c_str()));  // exists, trailing separator
  writeFile(tmp_ / "file", "f");
  EXPECT_FALSE(VNTUnzipper().createFolder((tmp_ / "file").string().c_str()));
  EXPECT_FALSE(VNTUnzipper().createFolder((tmp_ / "file" / "below").string().c_str()));
  EXPECT_FALSE(VNTUnzipper().createFolder(""));
  EXPECT_FALSE(VNTUnzipper().createFolder(VNTString()));

  // A name without a separator is made in the current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(tmp_.path());
  const bool made = VNTUnzipper().createFolder("relative");
  // The current folder belongs to the whole process, so it is restored before any expectation
  // runs; later tests then start from the original folder.
  fs::current_path(cwd);
  EXPECT_TRUE(made);
  EXPECT_TRUE(fs::is_directory(tmp_ / "relative"));
}

// deleteFile returns false for a file already deleted, a folder, and an empty or null name.
TEST_F(ServicesTest, DeleteFileRemovesFilesOnly) {
  writeFile(tmp_ / "f", "x");
  fs::create_directories(tmp_ / "d");
  EXPECT_TRUE(VNTUnzipper::deleteFile((tmp_ / "f").string().c_str()));
  EXPECT_FALSE(fs::exists(tmp_ / "f"));
  EXPECT_FALSE(VNTUnzipper::deleteFile((tmp_ / "f").string().c_str()));
  EXPECT_FALSE(VNTUnzipper::deleteFile((tmp_ / "d").string().c_str()));
  EXPECT_FALSE(VNTUnzipper::deleteFile(""));
  EXPECT_FALSE(VNTUnzipper::deleteFile(VNTString()));
}

}  // namespace
