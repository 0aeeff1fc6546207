// The error box's text with the layer's own message table, which only POSIX uses (on
// Windows the texts are the system's).
#include <gtest/gtest.h>

#include "install_error.h"

namespace {

using namespace svcwright;

TEST(InstallErrorPosixTest, ComposesTheTableText) {
  EXPECT_EQ(
      formatInstallError("Vantora Agent Service Installation failed. ", installErrorSystemText(1073), 1073),
      "Vantora Agent Service Installation failed.  The specified service already exists.\r\n (1073)");
  EXPECT_EQ(formatInstallError("Unable to open Service Control Manager. ", installErrorSystemText(5), 5),
            "Unable to open Service Control Manager.  Access is denied.\r\n (5)");
}

}  // namespace
