#include <gtest/gtest.h>

#include "file_times_fixture.h"
#include "platform/file_times.h"

namespace {

using namespace platform;
using platform_test::dosDate;
using platform_test::dosTime;
using platform_test::FileTimesTest;

TEST(DosDateTest, ConvertsValidDatesAndRefusesInvalidOnes) {
  FileTime t;
  ASSERT_EQ(dosDateTimeToFileTime(dosDate(1980, 1, 1), dosTime(0, 0, 0), t), kErrorSuccess);
  EXPECT_EQ(unixSecondsFromFileTime(t), 315532800);
  ASSERT_EQ(dosDateTimeToFileTime(dosDate(2024, 2, 29), dosTime(23, 59, 58), t), kErrorSuccess);
  EXPECT_EQ(unixSecondsFromFileTime(t), 1709251198);
  EXPECT_EQ(t.ticks, 1709251198ull * 10000000ull + 116444736000000000ull);

  struct Bad {
    std::uint16_t date, time;
  };
  for (Bad b : {Bad{dosDate(2023, 2, 29), 0}, Bad{dosDate(2021, 13, 1), 0}, Bad{dosDate(2021, 0, 1), 0},
                Bad{dosDate(2021, 1, 0), 0}, Bad{dosDate(2021, 4, 31), 0},
                Bad{dosDate(2021, 1, 1), dosTime(24, 0, 0)}, Bad{dosDate(2021, 1, 1), dosTime(1, 60, 0)},
                Bad{dosDate(2021, 1, 1), static_cast<std::uint16_t>(30)}}) {
    EXPECT_EQ(dosDateTimeToFileTime(b.date, b.time, t), kErrorInvalidParameter) << b.date << " " << b.time;
  }
}

TEST_F(FileTimesTest, SetsWhatItIsGivenAndKeepsTheRest) {
  File f;
  ASSERT_EQ(f.open(path_, FileAccess::readWrite, FileShare::none, FileDisposition::openExisting),
            kErrorSuccess);
  const FileTime access = fileTimeFromUnix(1000000000, 123456700);
  const FileTime write = fileTimeFromUnix(1600000000, 50);  // below 100 ns: dropped
  ASSERT_EQ(setFileTimes(f, nullptr, &access, &write), kErrorSuccess);
  FileTime gotAccess, gotWrite;
  ASSERT_EQ(getFileTimes(f, nullptr, &gotAccess, &gotWrite), kErrorSuccess);
  EXPECT_EQ(gotAccess, access);
  EXPECT_EQ(gotWrite, fileTimeFromUnix(1600000000, 0));

  const FileTime later = fileTimeFromUnix(1700000000);
  ASSERT_EQ(setFileTimes(f, nullptr, nullptr, &later), kErrorSuccess);
  ASSERT_EQ(getFileTimes(f, nullptr, &gotAccess, &gotWrite), kErrorSuccess);
  EXPECT_EQ(gotAccess, access);
  EXPECT_EQ(gotWrite, later);
}

}  // namespace
