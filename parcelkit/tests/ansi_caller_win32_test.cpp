// Windows only: a program in the ANSI code page (1252 under this machine's
// Wine) hands ParcelKit.dll paths in that code page and gets names back in it.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipUtilityHelper.h"
#include "parcelkit/VNTZipper.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole file in binary; a file that cannot be opened gives an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AnsiCallerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The byte strings below are 1252 text, so on any other code page the test is skipped.
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    // A folder per process and per set-up, cleared first of any leftover of the same name.
    root_ = fs::path(temp) / (L"parcelkit-ansi-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter_++));
    fs::remove_all(root_);
    // The folder a 1252 caller names "dossier-été", with "données.txt" in it.
    folder_ = root_ / L"dossier-\u00e9t\u00e9";
    fs::create_directories(folder_);
    std::ofstream(folder_ / L"donn\u00e9es.txt", std::ios::binary) << "accents";
    const std::wstring wide = root_.wstring();
    BOOL lossy = FALSE;
    char narrow[MAX_PATH + 1] = {};
    // WC_NO_BEST_FIT_CHARS with `lossy` makes a temporary path that 1252 cannot spell fail the
    // set-up instead of being approximated.
    ASSERT_GT(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, narrow, sizeof narrow,
                                  nullptr, &lossy),
              0);
    ASSERT_FALSE(lossy) << "the temporary folder has no name in code page 1252";
    // The same folder as a 1252 caller spells it, with the accented letters as single bytes.
    ansiFolder_ = std::string(narrow) + "\\dossier-\xE9t\xE9";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Numbers each set-up within the process.
  static inline unsigned counter_ = 0;
  fs::path root_, folder_;
  std::string ansiFolder_;  // folder_ in code page 1252
};

TEST_F(AnsiCallerTest, PathsAndNamesTravelInTheAnsiCodePage) {
  VNTZipper zipper;
  ASSERT_TRUE(zipper.openZip((ansiFolder_ + "\\paquet-\xE9t\xE9.zip").c_str(), false));
  // The literal is split because \xE9e would be read as one hex escape, e being a hex digit.
  ASSERT_TRUE(zipper.addFileToZip((ansiFolder_ + "\\donn\xE9"
                                                 "es.txt")
                                      .c_str()));
  ASSERT_TRUE(zipper.closeZip());
  ASSERT_TRUE(fs::is_regular_file(folder_ / L"paquet-\u00e9t\u00e9.zip"));

  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((ansiFolder_ + "\\paquet-\xE9t\xE9.zip").c_str()));
  UZ_FileInfo info;
  ASSERT_TRUE(unzipper.getFileInfo(0, info));
  EXPECT_STREQ(info.fileName,
               "donn\xE9"
               "es.txt");
  // Into the folder named after the archive, then into one the caller names.
  ASSERT_TRUE(unzipper.unzip(false));
  // unzip(false) extracts into a folder beside the archive, named after it without the extension.
  EXPECT_EQ(readAll(folder_ / L"paquet-\u00e9t\u00e9" / L"donn\u00e9es.txt"), "accents");
  ASSERT_TRUE(unzipper.unzipTo((ansiFolder_ + "\\sortie-\xE0").c_str(), false));
  EXPECT_EQ(readAll(folder_ / L"sortie-\u00e0" / L"donn\u00e9es.txt"), "accents");
  // Every name made is the caller's, none misnamed beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4);

  // Preset so the checks can see that a successful call leaves the error outputs alone.
  VNTString errorText("untouched");
  unsigned errorCode = 7;
  VNTSmrPtr<VNTValSlist<VNTString>> found =
      VNTUnzipper::searchFile((ansiFolder_ + "\\*.txt").c_str(), errorText, errorCode);
  ASSERT_EQ(found->count(), 1u);
  EXPECT_EQ((*found)[0].str(),
            "donn\xE9"
            "es.txt");
  EXPECT_EQ(errorCode, 7u);

  // A list file whose File= line holds a 1252 byte, to see that getPackageFileNames passes it
  // through unchanged.
  std::ofstream(folder_ / L"liste-\u00e9.lst", std::ios::binary) << "File=/pkg/\xE9t\xE9.ndu\n";
  const VNTString manifest =
      VNTZipUtilityHelper::getListFile((ansiFolder_ + "\\").c_str(), errorText, errorCode);
  // getListFile gives the list file's full path in the folder, still in 1252.
  EXPECT_EQ(manifest.str(), ansiFolder_ + "\\liste-\xE9.lst");
  VNTSmrPtr<VNTValSlist<VNTString>> listed =
      VNTZipUtilityHelper::getPackageFileNames(errorText, manifest, errorCode);
  ASSERT_EQ(listed->count(), 1u);
  EXPECT_EQ((*listed)[0].str(), "/pkg/\xE9t\xE9.ndu");
  EXPECT_EQ(errorCode, 7u);

  EXPECT_TRUE(VNTUnzipper::deleteFile((ansiFolder_ + "\\donn\xE9"
                                                     "es.txt")
                                          .c_str()));
  EXPECT_FALSE(fs::exists(folder_ / L"donn\u00e9es.txt"));
  // Zips the list file beside itself as .lst.zip and removes the original.
  EXPECT_TRUE(VNTZipper::zipFileAndDeleteOrig((ansiFolder_ + "\\liste-\xE9.lst").c_str()));
  EXPECT_TRUE(fs::is_regular_file(folder_ / L"liste-\u00e9.lst.zip"));
  EXPECT_FALSE(fs::exists(folder_ / L"liste-\u00e9.lst"));
}

}  // namespace
