// Windows only: names that the system would not take literally inside a
// confined tree (streams, devices, trailing dots and blanks).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "confined_folder_fixture.h"
#include "platform/confined_folder.h"
#include "suite_test/files.h"

namespace {

using namespace confined_folder_test;
using namespace platform;

// Each RefusalCase from kNames runs as its own test on a fresh scratch folder.
class ConfinedFolderNameTest : public ConfinedFolderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ConfinedFolderNameTest, NameIsRefusedAndNothingIsWritten) {
  fs::create_directories(dir_ / "root" / "a");
  // This file's contents must survive every refused put.
  suite_test::writeFile(dir_ / "root" / "a" / "f.txt", "kept");
  ConfinedFolder tree;
  ASSERT_EQ(tree.open((dir_ / "root").string()), kErrorSuccess);
  const std::string relative = GetParam().relative;
  // The case text is split at its last backslash into the folder path and the file name; for
  // example, "a\\b:x\\f.txt" gives the folder "a\\b:x" and the name "f.txt".
  const std::string::size_type slash = relative.rfind('\\');
  EXPECT_EQ(put(tree, relative.substr(0, slash), relative.substr(slash + 1), "x"), GetParam().expected);
  EXPECT_EQ(suite_test::readFile(dir_ / "root" / "a" / "f.txt"), "kept");
  // A recursive count of 2 means only folder a and f.txt exist, so the refused put left no folder
  // and no temporary.
  EXPECT_EQ(
      std::distance(fs::recursive_directory_iterator(dir_ / "root"), fs::recursive_directory_iterator()), 2);
}

// clang-format off
const RefusalCase kNames[] = {
    {"StreamOfAFile", "a\\f.txt:hidden", kErrorInvalidName},
    {"StreamInAFolder", "a\\b:x\\f.txt", kErrorInvalidName},
    {"Device", "a\\CON", kErrorInvalidName},
    {"DeviceWithExtension", "a\\nul.txt", kErrorInvalidName},
    {"NumberedDevice", "a\\com1\\f.txt", kErrorInvalidName},
    {"DeviceNumberedZero", "a\\COM0", kErrorInvalidName},
    {"PrinterNumberedZero", "a\\lpt0.txt", kErrorInvalidName},
    {"DeviceWithSuperscriptOne", "a\\COM\xC2\xB9\\f.txt", kErrorInvalidName},
    {"PrinterWithSuperscriptTwo", "a\\lpt\xC2\xB2", kErrorInvalidName},
    {"PrinterWithSuperscriptThree", "a\\LPT\xC2\xB3.log", kErrorInvalidName},
    {"TrailingDot", "a\\f.txt.", kErrorInvalidName},
    {"TrailingBlank", "a\\.. \\f.txt", kErrorInvalidName},
    {"Wildcard", "a\\f*.txt", kErrorInvalidName},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Names, ConfinedFolderNameTest, testing::ValuesIn(kNames), refusalName);

TEST_F(ConfinedFolderTest, PathsWithDriveLettersAndEitherSeparator) {
  const std::string root = (dir_ / "root").string();
  // The test relies on the scratch root starting with a drive letter.
  ASSERT_EQ(root[1], ':') << root;
  fs::create_directories(dir_ / "root");
  ConfinedFolder tree;
  // The root is given with a trailing backslash, and the next put mixes '/' and '\\' in one
  // relative path; both must still lead to a/b/c.
  ASSERT_EQ(tree.open(root + "\\"), kErrorSuccess);
  EXPECT_EQ(put(tree, "a/b\\c", "f.txt", "x"), kErrorSuccess);
  EXPECT_EQ(suite_test::readFile(dir_ / "root" / "a" / "b" / "c" / "f.txt"), "x");
  // A name like "com10" or "console" is no device, nor one with a superscript
  // four (U+2074) or a subscript one (U+2081).
  EXPECT_EQ(put(tree, "com10", "console.txt", "y"), kErrorSuccess);
  EXPECT_EQ(suite_test::readFile(dir_ / "root" / "com10" / "console.txt"), "y");
  // These are "com" followed by a superscript four and "lpt" followed by a subscript one, written
  // as UTF-8 bytes.
  EXPECT_EQ(put(tree, "com\xE2\x81\xB4", "lpt\xE2\x82\x81.txt", "z"), kErrorSuccess);
  // u8path reads the bytes as UTF-8, so the path names the same file that put created from the
  // same text.
  EXPECT_EQ(suite_test::readFile(dir_ / "root" / fs::u8path("com\xE2\x81\xB4\\lpt\xE2\x82\x81.txt")), "z");
}

}  // namespace
