// A scratch file for the file-time tests, shared by the portable and the per-system ones.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "suite_test/files.h"

namespace platform_test {

inline std::uint16_t dosDate(int y, int m, int d) {
  return static_cast<std::uint16_t>((y - 1980) << 9 | m << 5 | d);
}
inline std::uint16_t dosTime(int h, int mi, int s) {
  return static_cast<std::uint16_t>(h << 11 | mi << 5 | s / 2);
}

class FileTimesTest : public testing::Test {
 protected:
  void SetUp() override { suite_test::writeFile(path_, "x"); }

  suite_test::ScratchFolder scratch_{"platform-times"};
  const std::string path_ = (scratch_ / "file").string();
};

}  // namespace platform_test
