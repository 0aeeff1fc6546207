// The dialog framework where Windows conventions show: '/' starts a flag as '-'
// does, the program's name drops ".exe", and writing a handle opened for reading
// is refused access.
#include <gtest/gtest.h>

#include <string>

#include "suite_test/files.h"
#include "ui/file.h"
#include "ui/win_app.h"

namespace {

TEST(FrameworkWin32Test, SlashStartsAFlagAndTheNameDropsExe) {
  CWinApp app;
  app.SetCommandLine({"C:\\Program Files\\Vantora\\RosterSeed.EXE", "/nologo", "C:\\agent.cfg", "b.cfg"});
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(std::string(info.m_strFileName), "C:\\agent.cfg");
  EXPECT_STREQ(AfxGetAppName(), "RosterSeed");
  EXPECT_EQ(app.m_pszHelpFilePath, "C:\\Program Files\\Vantora\\RosterSeed.hlp");
}

TEST(FrameworkWin32Test, FrameworkWriteRefusedOnAReadOnlyHandle) {
  suite_test::ScratchFolder scratch{"rosterseed-framework"};
  const std::string path = scratch.path().string() + "\\present";
  suite_test::writeFile(path, "abc");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  try {
    file.Write("x", 1);
    FAIL() << "writing a file opened for reading must raise";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_lOsError, 5 /* access denied: handle not open for writing */) << e.GetErrorMessage();
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  }
}

}  // namespace
