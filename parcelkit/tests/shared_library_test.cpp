// ParcelKit as a shared library, called as a caller calls it: one log for both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "parcelkit/ParcelKit.h"
#include "parcelkit/VNTUnzipper.h"
#include "parcelkit/VNTZipUtilityHelper.h"
#include "vantoutilities/VNTLog.h"

namespace {

// Each call crosses the library boundary: the expected values pin what the library returns,
// including that a name ending in ".ena" counts as an NDU file.
TEST(SharedLibraryCallerTest, CallsThroughTheLibrary) {
  EXPECT_EQ(fnParcelKit(), 42);
  EXPECT_EQ(nParcelKit, 0);
  EXPECT_TRUE(VNTUnzipper::isNDUFile("x.ena"));
  VNTString text;
  unsigned code = 0;
  // A pattern in a folder that does not exist gives an empty list and code 0x5502. The same text
  // and code are then passed to getPackageFileNames, whose empty manifest name must set 0x5500.
  auto names = VNTUnzipper::searchFile("/nonexistent-folder-of-parcelkit/*", text, code);
  EXPECT_EQ(code, 0x5502u);
  EXPECT_EQ(names->count(), 0u);
  VNTZipUtilityHelper::getPackageFileNames(text, "", code);
  EXPECT_EQ(code, 0x5500u);
  // Indexing the empty list must throw. The handler catches the base type, so the test checks only
  // the message.
  try {
    (void)(*names)[0];
    ADD_FAILURE() << "no exception";
  } catch (const VantoBaseException& e) {
    EXPECT_EQ(e.getMessage().str(), "Out of Bounds");
  }
}

TEST(SharedLibraryCallerTest, CallerSinkReceivesTheLibrarysRecords) {
  std::vector<std::string> seen;
  // setSink returns the sink it replaces. It is put back before `seen` goes out of scope, so no
  // later record reaches a lambda whose vector is gone.
  VNTLog::Sink previous = VNTLog::setSink([&](const VNTLogRecord& r) { seen.push_back(r.text()); });
  VNTUnzipper unzipper;
  EXPECT_FALSE(unzipper.openZip("/nonexistent-folder-of-parcelkit/x.pbu"));
  VNTLog::setSink(std::move(previous));
  // The record carries the absolute path appended directly after "for", so the expectation builds
  // exactly the same string.
  const std::string full = std::filesystem::absolute("/nonexistent-folder-of-parcelkit/x.pbu").string();
  EXPECT_EQ(seen, (std::vector<std::string>{"NDU: unzOpen failed for" + full}));
}

}  // namespace
