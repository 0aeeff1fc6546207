// The dialog framework's own contracts that the dialogs rely on: file open
// causes, exceptions after opening, formatting and the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/file.h"
#include "suite_test/files.h"
#include "ui/cstring.h"
#include "ui/file.h"
#include "ui/win_app.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch folder holding "present", which contains the three bytes "abc".
class FrameworkFileTest : public testing::Test {
 protected:
  void SetUp() override { suite_test::writeFile(dir_ + "/present", "abc"); }
  suite_test::ScratchFolder scratch_{"rosterseed-framework"};
  // Declared after scratch_, so it is initialized from the already constructed folder.
  const std::string dir_ = scratch_.path().string();
};

struct OpenCase {
  const char* label;
  const char* name;  // inside the test folder
  UINT flags;
  // When set, the test holds the file open without sharing before CFile tries to open it.
  bool lockedElsewhere;
  // The CFileException cause that the failed open must report, with osError as the expected
  // m_lOsError, whatever the system.
  int cause;
  long osError;
};
// Gives gtest the label rather than the struct's raw bytes in failure messages.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.label; }

// Opens an existing file for reading and writing and keeps its contents.
constexpr UINT kExisting = CFile::modeReadWrite | CFile::shareExclusive | CFile::modeNoTruncate;
// Creates the file, or empties it when it already exists.
constexpr UINT kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

// An empty name makes the path the test folder itself, opened as though it were a file.
const OpenCase kOpenCases[] = {
    {"MissingFileInExistingFolder", "absent", kExisting, false, CFileException::fileNotFound, 2},
    {"MissingFolder", "nofolder/absent", kExisting, false, CFileException::badPath, 3},
    {"LockedElsewhere", "present", kExisting, true, CFileException::sharingViolation, 32},
    {"CreateOverLockedFile", "present", kCreate, true, CFileException::sharingViolation, 32},
    {"FolderAsFile", "", kExisting, false, CFileException::accessDenied, 5},
    {"CreateInMissingFolder", "nofolder/new", kCreate, false, CFileException::badPath, 3},
};

class CFileOpenTest : public FrameworkFileTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(CFileOpenTest, FailureCarriesItsCause) {
  const OpenCase& c = GetParam();
  const std::string path = dir_ + "/" + c.name;
  platform::File holder;
  // The holder opens the file with no sharing, so CFile's open meets a file already held by
  // another opener.
  if (c.lockedElsewhere) {
    ASSERT_EQ(holder.open(path, platform::FileAccess::read, platform::FileShare::none,
                          platform::FileDisposition::openExisting),
              0u);
  }
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path.c_str(), c.flags, &error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(error.m_cause, c.cause);
  EXPECT_EQ(error.m_lOsError, c.osError);
  // The exception records the full path it was given, even when the folder does not exist.
  EXPECT_EQ(std::string(error.m_strFileName), path);
  holder.close();  // Windows lets nobody read a file held without sharing
  EXPECT_EQ(suite_test::readFile(dir_ + "/present"), "abc") << "a failed open changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Causes, CFileOpenTest, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) {
                           // Uses each case's label as its instance name.
                           return std::string(info.param.label);
                         });

TEST_F(FrameworkFileTest, OpenFlagsCreateTruncateAndAppend) {
  const std::string path = dir_ + "/present";
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), kExisting));
  // The three bytes remain, so the end is at 3; the two bytes written next make the size 5.
  EXPECT_EQ(file.SeekToEnd(), 3u) << "modeNoTruncate keeps the contents";
  file.Write("\r\n", 2);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(fs::file_size(path), 5u);

  // The same CFile object can be opened again after Close.
  ASSERT_TRUE(file.Open(path.c_str(), kCreate));
  EXPECT_EQ(file.SeekToEnd(), 0u) << "modeCreate empties an existing file";
  file.Close();
}

TEST_F(FrameworkFileTest, FailuresAfterOpeningRaiseFileExceptions) {
  CFile file;
  ASSERT_TRUE(file.Open((dir_ + "/present").c_str(), CFile::modeRead | CFile::shareDenyWrite));
  try {
    file.Write("x", 1);
    FAIL() << "writing a file opened for reading must raise";
  } catch (const CFileException& e) {
    // The number is the system's own (FrameworkWriteRefused in the per-system tests).
    EXPECT_NE(e.m_lOsError, 0) << e.GetErrorMessage();
    // The cause must be whatever this system's OS error maps to, so the check holds on every
    // platform.
    EXPECT_EQ(e.m_cause, CFileException::OsErrorToException(e.m_lOsError));
    // The message must name the file that failed.
    EXPECT_NE(std::string(e.GetErrorMessage()).find(dir_ + "/present"), std::string::npos);
  }
  file.Close();
  // Writing to a closed file must also raise CFileException.
  EXPECT_THROW(file.Write("x", 1), CFileException) << "a closed file";
}

TEST(FrameworkTextTest, FormatFillsArgumentsLiterally) {
  // Arguments are inserted literally: "a%s" is not expanded again and "b%%" keeps both percent
  // signs, while "%%" in the format itself becomes a single one.
  EXPECT_EQ(AfxFormatText("%s@%s", {"a%s", "b%%"}), "a%s@b%%");
  EXPECT_EQ(AfxFormatText("The %s file does not exist.  ", {"/x"}), "The /x file does not exist.  ");
  // A %s with no argument left becomes empty, so the result ends in a space.
  EXPECT_EQ(AfxFormatText("100%% %s", {}), "100% ");
}

struct CommandLineCase {
  const char* label;
  std::vector<std::string> argv;
  std::string fileName;
};
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.label; }

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, FirstParameterThatIsNotAFlag) {
  // Constructing the app makes it current, and AfxGetAppName below reads it through that.
  CWinApp app;
  app.SetCommandLine(GetParam().argv);
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(std::string(info.m_strFileName), GetParam().fileName);
  EXPECT_STREQ(AfxGetAppName(), "RosterSeed") << "no name given: the executable's base name";
}

// None has only the program's path and so no file name; FlagsSkipped keeps a.cfg, the first
// non-flag; a lone "-" is too short to be a flag and becomes the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(CommandLineCase{"None", {"/opt/bin/RosterSeed"}, ""},
                    CommandLineCase{"FlagsSkipped", {"RosterSeed", "-nologo", "a.cfg", "b.cfg"}, "a.cfg"},
                    CommandLineCase{"LoneDashIsAName", {"RosterSeed", "-"}, "-"}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.label); });

}  // namespace
