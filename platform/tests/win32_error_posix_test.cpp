// How errno values become Win32 numbers, and the layer's own table of the system's
// texts: POSIX matters, so POSIX only (on Windows the texts are the system's).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "posix_support.h"
#include "platform/win32_error.h"
#include "suite_test/files.h"

namespace {

using namespace platform;

// On POSIX these texts come from the layer's own table. They must match the system's wording
// exactly, including the trailing CR LF.
TEST(MessageTableTest, TextsAreTheSystemsWithCrLf) {
  std::string text;
  ASSERT_TRUE(systemMessage(kErrorServiceExists, text));
  EXPECT_EQ(text, "The specified service already exists.\r\n");
  ASSERT_TRUE(systemMessage(kErrorAccessDenied, text));
  EXPECT_EQ(text, "Access is denied.\r\n");
}

// `label` names the test instance, `err` is the errno value, and `expected` is the Win32 number it
// must become.
struct ErrnoCase {
  const char* label;
  int err;
  Win32Error expected;
};

class ErrnoMappingTest : public testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMappingTest, MapsToWin32Number) {
  EXPECT_EQ(errorFromErrno(GetParam().err), GetParam().expected);
}

// The name generator returns the label, so a failure reads as
// "Table/ErrnoMappingTest.MapsToWin32Number/ENOENT" rather than a bare index.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoMappingTest,
    testing::Values(ErrnoCase{"ENOENT", ENOENT, 2}, ErrnoCase{"EACCES", EACCES, 5},
                    ErrnoCase{"EPERM", EPERM, 5}, ErrnoCase{"EWOULDBLOCK", EWOULDBLOCK, 32},
                    ErrnoCase{"EEXIST", EEXIST, 183}, ErrnoCase{"ENOSPC", ENOSPC, 112},
                    ErrnoCase{"ENAMETOOLONG", ENAMETOOLONG, 206}, ErrnoCase{"EFBIG", EFBIG, 223}),
    [](const testing::TestParamInfo<ErrnoCase>& i) { return std::string(i.param.label); });

// The same ENOENT must give two numbers depending on the path. If the file's folder exists, the
// file is missing; if the folder is missing too, the path is.
TEST(ErrnoErrorTest, MissingFileAndMissingFolderAreTold) {
  const suite_test::ScratchFolder dir("w32err");
  EXPECT_EQ(errorFromErrnoForPath(ENOENT, (dir / "absent.txt").string()), kErrorFileNotFound);
  EXPECT_EQ(errorFromErrnoForPath(ENOENT, (dir / "nofolder" / "absent.txt").string()), kErrorPathNotFound);
}

}  // namespace
