// Names on disk: entries that name one file, and path lengths counted in
// characters as the system counts them, not in bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ArchiveMaker.h"
#include "LogCapture.h"
#include "parcelkit/VNTUnzipper.h"

namespace {

using namespace parcelkit_test;

constexpr bool kNamesIgnoreCase =
#if defined(_WIN32)
    true;
#else
    false;
#endif

constexpr char kReplaces[] = "Entry replaces a file extracted before it: ";

struct CollisionCase {
  const char* label;
  std::vector<std::string> names;  // the entries, in order; the data of each is its index
  bool flatten;
  const char* collision;  // the file named twice, relative to the target; null for none
};

class CollisionTest : public testing::TestWithParam<CollisionCase> {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};
};

TEST_P(CollisionTest, EntriesNamingOneFileAreReported) {
  const CollisionCase& c = GetParam();
  std::string json = "[";
  for (std::size_t i = 0; i < c.names.size(); ++i) {
    json += (i ? ", " : "") + std::string("{\"name\": \"") + c.names[i] + "\", \"data\": \"" +
            std::to_string(i) + "\"}";
  }
  makeZip(tmp_ / "names.zip", json + "]");
  const fs::path out = tmp_ / "out";
  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip((tmp_ / "names.zip").string().c_str()));
  EXPECT_TRUE(unzipper.unzipTo(out.string().c_str(), c.flatten));
  if (c.collision) {
    const std::string target = out.string() + platform::kPathSeparator + nativeName(c.collision);
    EXPECT_TRUE(log.has("NDU: ", kReplaces + target)) << target;
    // The later entry's data is what stays.
    EXPECT_EQ(readFile(out / c.collision), std::to_string(c.names.size() - 1));
  } else {
    EXPECT_FALSE(log.detailContains(kReplaces));
    EXPECT_EQ(snapshot(out, false).size(), c.names.size());
  }
}

// clang-format off
const CollisionCase kCollisions[] = {
    {"SameNameTwice", {"x.txt", "y.txt", "x.txt"}, false, "x.txt"},
    {"FoldersFlattened", {"a/x.txt", "b/x.txt"}, true, "x.txt"},
    {"FoldersKept", {"a/x.txt", "b/x.txt"}, false, nullptr},
    {"SeparatorsDiffer", {"a/x.txt", "a\\\\x.txt"}, false, "a/x.txt"},
    {"LetterCase", {"x.txt", "X.TXT"}, false, kNamesIgnoreCase ? "X.TXT" : nullptr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Names, CollisionTest, testing::ValuesIn(kCollisions),
                         [](const testing::TestParamInfo<CollisionCase>& i) { return i.param.label; });

// The system counts a path's length in UTF-16 units: "é" is one character,
// though two bytes in UTF-8.
class PathLengthTest : public testing::Test {
 protected:
  suite_test::ScratchFolder tmp_{"parcelkit"};

  static std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    while (times-- > 0) out += text;
    return out;
  }
};

TEST_F(PathLengthTest, LimitsCountCharactersNotBytes) {
  const std::string e = "\xC3\xA9";  // é
  const std::string sep(1, platform::kPathSeparator);
  const std::string base = tmp_.path().u8string();
  ASSERT_LT(platform::utf16Length(base), 100u) << base;
  // An archive of 200 characters, more than 259 bytes in UTF-8, in a folder of
  // accented letters; its output folder, the archive's path without ".zip", is 196.
  const std::string folder = base + sep + repeated(e, 70);
  const std::string archive =
      folder + sep + repeated(e, 200 - platform::utf16Length(folder) - sep.size() - 4) + ".zip";
  ASSERT_EQ(platform::utf16Length(archive), 200u);
  ASSERT_GT(archive.size(), 259u);
  const std::string outFolder = archive.substr(0, archive.size() - 4);
  // Entry names that make target paths of exactly 259 and of 260 characters.
  const std::string fits = repeated(e, 259 - 196 - 1 - 4) + ".txt";
  const std::string tooLong = e + fits;
  fs::create_directories(fs::u8path(folder));
  makeZip(fs::u8path(archive), "[{\"name\": \"ok.txt\", \"data\": \"0\"}, {\"name\": \"" + fits +
                                   "\", \"data\": \"1\"}, {\"name\": \"" + tooLong + "\", \"data\": \"2\"}]");

  LogCapture log;
  VNTUnzipper unzipper;
  ASSERT_TRUE(unzipper.openZip(callerText(archive).c_str()));
  EXPECT_FALSE(unzipper.unzip(false));
  EXPECT_EQ(readFile(fs::u8path(outFolder) / "ok.txt"), "0");
  EXPECT_EQ(readFile(fs::u8path(outFolder + sep + fits)), "1");
  EXPECT_FALSE(fs::exists(fs::u8path(outFolder + sep + tooLong)));
  EXPECT_TRUE(log.has("NDU: ",
                      "Target path is longer than 259 characters: " + callerText(outFolder + sep + tooLong)));
}

}  // namespace
