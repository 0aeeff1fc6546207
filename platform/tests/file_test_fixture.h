// The scratch folder of the File tests, shared by the portable and the POSIX-only ones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "suite_test/files.h"

namespace platform_test {

class FileTest : public testing::Test {
 protected:
  void writeText(const std::filesystem::path& p, const std::string& text) { suite_test::writeFile(p, text); }

  suite_test::ScratchFolder scratch_{"platform-file"};
  const std::filesystem::path dir_ = scratch_.path();
};

}  // namespace platform_test
