// The dialog framework where POSIX conventions show: '/' starts a path, not a
// flag, and writing a descriptor opened for reading is an invalid handle.
#include <gtest/gtest.h>

#include <string>

#include "suite_test/files.h"
#include "ui/file.h"
#include "ui/win_app.h"

namespace {

TEST(FrameworkPosixTest, SlashStartsAPathNotAFlag) {
  CWinApp app;
  app.SetCommandLine({"/opt/bin/RosterSeed", "/etc/agent.cfg"});
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(std::string(info.m_strFileName), "/etc/agent.cfg");
  EXPECT_STREQ(AfxGetAppName(), "RosterSeed");
  EXPECT_EQ(app.m_pszHelpFilePath, "/opt/bin/RosterSeed.hlp");
}

TEST(FrameworkPosixTest, FrameworkWriteRefusedOnAReadOnlyDescriptor) {
  suite_test::ScratchFolder scratch{"rosterseed-framework"};
  const std::string path = scratch.path().string() + "/present";
  suite_test::writeFile(path, "abc");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  try {
    file.Write("x", 1);
    FAIL() << "writing a file opened for reading must raise";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_lOsError, 6 /* invalid handle: descriptor not open for writing */) << e.GetErrorMessage();
  }
}

}  // namespace
