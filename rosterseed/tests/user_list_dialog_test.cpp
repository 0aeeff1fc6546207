// The RosterSeed dialogs run against a scripted host: start-up, mode rules,
// entries, and every outcome of writing, with the file's bytes and the stored
// ConfigPath checked after each run.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "roster_seed_test.h"

namespace {

using namespace rosterseed_test;

// ---------------------------------------------------------------- writing

struct ExpectedBox {
  UINT id;  // string number; its %s stands for the path
  // Compared exactly against the shown box's flags, so the button set and the icon must both
  // match.
  unsigned flags;
};

// One row of the write table. The fields build the script in order: mode click, path retype,
// entries, write click, then answers. They also give the boxes expected in order, the file's bytes
// afterwards, and whether the run ended with ConfigPath stored.
struct WriteCase {
  const char* label;
  std::optional<std::string> existing;  // the file before the run; nullopt: no file
  // The test holds the file open without sharing for the whole run.
  bool lockedElsewhere;
  // The path lies under a "missing" subfolder that is never created.
  bool inMissingFolder;
  int modeClick;    // 0: the mode start-up chose; otherwise the radio button clicked
  bool retypePath;  // type the path again after the mode click
  Entries entries;
  std::vector<int> answers;
  std::vector<ExpectedBox> boxes;
  std::optional<std::string> fileAfter;  // nullopt: the file must not exist
  // True when the write click ends the dialog and stores ConfigPath. False when the dialog stays,
  // so the script itself must end it.
  bool storedAndEnded;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.label; }

// Two entries, so the tests also check that the file keeps the list order.
const Entries kTwo{{"ops", "hostA"}, {"admin", "hostB"}};
const Entries kOne{{"ops", "hostA"}};
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION;

// One case a line: the table stays as written.
// clang-format off
const WriteCase kWriteCases[] = {
    {"CreateOnEmptyListWritesTheDefaultBlockAlone", std::nullopt, false, false, 0, false, {}, {},
     {{IDS_CREATION_SUCCEEDED, kInfo}}, kDefaultBlock, true},
    {"CreateWritesEntriesInListOrder", std::nullopt, false, false, 0, false, kTwo, {},
     {{IDS_CREATION_SUCCEEDED, kInfo}}, kDefaultBlock + userLines(kTwo), true},
    {"CreateKeepsDuplicateEntries", std::nullopt, false, false, 0, false, {{"ops", "hostA"}, {"ops", "hostA"}}, {},
     {{IDS_CREATION_SUCCEEDED, kInfo}}, kDefaultBlock + "user ops@hostA\r\nuser ops@hostA\r\n", true},
    {"OverwriteAnsweredNoLeavesTheFile", std::string("keep me\r\n"), false, false, IDC_CREATE_OVERWRITE_FILE, false,
     kOne, {IDNO}, {{IDS_OVERWRITE_QUESTION, MB_YESNO | MB_ICONEXCLAMATION}}, std::string("keep me\r\n"), false},
    {"OverwriteAnsweredYesReplacesTheFile", std::string("old contents, longer than the new ones" + kDefaultBlock),
     false, false, IDC_CREATE_OVERWRITE_FILE, false, kOne, {IDYES},
     {{IDS_OVERWRITE_QUESTION, MB_YESNO | MB_ICONEXCLAMATION}, {IDS_CREATION_SUCCEEDED, kInfo}},
     kDefaultBlock + userLines(kOne), true},
    {"CreateInMissingFolderReportsTheOpenError", std::nullopt, false, true, 0, false, kOne, {},
     {{IDS_OPEN_ERROR, MB_OK | MB_ICONERROR}}, std::nullopt, false},
    {"CreateOverFileInUseAsksNothingAndKeepsIt", std::string("in use\r\n"), true, false, IDC_CREATE_OVERWRITE_FILE,
     false, kOne, {}, {{IDS_OPEN_ERROR, MB_OK | MB_ICONERROR}}, std::string("in use\r\n"), false},
    {"ExistingAppendsOnlyUserLines", kDefaultBlock, false, false, 0, false, kTwo, {},
     {{IDS_CREATION_SUCCEEDED, kInfo}}, kDefaultBlock + userLines(kTwo), true},
    {"ExistingWithoutFinalLineEndContinuesTheLastLine", std::string("eventlog 2048"), false, false, 0, false, kOne,
     {}, {{IDS_CREATION_SUCCEEDED, kInfo}}, std::string("eventlog 2048user ops@hostA\r\n"), true},
    {"ExistingWithEmptyListWritesAndSaysNothing", std::string("poll 60\r\n"), false, false, 0, false, {}, {}, {},
     std::string("poll 60\r\n"), true},
    {"ExistingMissingFileSaysSo", std::nullopt, false, false, IDC_USE_EXISTING_FILE, true, kOne, {},
     {{IDS_FILE_DOES_NOT_EXIST, MB_OK}}, std::nullopt, false},
    {"ExistingInMissingFolderAskedAndAnsweredNo", std::nullopt, false, true, IDC_USE_EXISTING_FILE, true, kOne,
     {IDNO}, {{IDS_COULD_NOT_OPEN, MB_YESNO | MB_ICONINFORMATION}}, std::nullopt, false},
    {"ExistingInMissingFolderAnsweredYesStoresOnly", std::nullopt, false, true, IDC_USE_EXISTING_FILE, true, kOne,
     {IDYES}, {{IDS_COULD_NOT_OPEN, MB_YESNO | MB_ICONINFORMATION}}, std::nullopt, true},
    {"ExistingInUseAnsweredYesStoresWithoutWriting", std::string("in use\r\n"), true, false, 0, false, kOne, {IDYES},
     {{IDS_COULD_NOT_OPEN, MB_YESNO | MB_ICONINFORMATION}}, std::string("in use\r\n"), true},
    {"ExistingInUseAnsweredNoStays", std::string("in use\r\n"), true, false, 0, false, kOne, {IDNO},
     {{IDS_COULD_NOT_OPEN, MB_YESNO | MB_ICONINFORMATION}}, std::string("in use\r\n"), false},
};
// clang-format on

class WriteOutcomeTest : public RosterSeedTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteOutcomeTest, FileRegistryAndMessagesMatch) {
  const WriteCase& c = GetParam();
  const std::string path = c.inMissingFolder ? dir_ + "/missing/agent.cfg" : dir_ + "/agent.cfg";
  if (c.existing) WriteFile(path, *c.existing);
  // Declared outside the if so that the handle stays open through Run; it is closed below.
  platform::File holder;
  if (c.lockedElsewhere) {
    // Opening with FileShare::none makes the program's own open of this path fail as a file in
    // use.
    ASSERT_EQ(holder.open(path, platform::FileAccess::readWrite, platform::FileShare::none,
                          platform::FileDisposition::openExisting),
              0u);
  }

  // With 0 the mode is whatever start-up chose from the path: existing mode for a file that
  // exists, create mode otherwise.
  if (c.modeClick) host_.Click(c.modeClick);
  // Needed after clicking existing mode on a path that does not exist, because that click empties
  // the field.
  if (c.retypePath) host_.Type(IDC_CONFIG_PATH, path);
  for (const auto& e : c.entries) AddUser(e.first, e.second);
  host_.Click(IDC_WRITE_CONFIG);
  // Answers are consumed in the order the questions are asked; unused ones make ExpectScriptPlayed
  // fail.
  for (int answer : c.answers) host_.Answer(answer);
  if (!c.storedAndEnded) {
    // Staying keeps the path and the list; the standard accept then ends the run unwritten.
    const std::size_t count = c.entries.size();
    host_.Inspect([path, count](CDialog& d) {
      EXPECT_EQ(FieldText(d), path);
      EXPECT_EQ(ListItems(d).size(), count);
    });
    host_.Command(IDOK);
  }
  // The path is passed as the parameter, so the field starts with it and the mode follows from
  // whether it exists.
  Run({path});
  ExpectScriptPlayed();
  holder.close();  // Windows lets nobody read a file held without sharing

  // The box count is checked first, so the loop below never indexes past the recorded boxes.
  ASSERT_EQ(host_.boxes().size(), c.boxes.size());
  for (std::size_t i = 0; i < c.boxes.size(); ++i) {
    EXPECT_EQ(host_.boxes()[i].text, Text(c.boxes[i].id, path)) << "box " << i;
    EXPECT_EQ(host_.boxes()[i].flags, c.boxes[i].flags) << "box " << i;
    EXPECT_EQ(host_.boxes()[i].caption, "RosterSeed");
  }
  // A nullopt fileAfter requires that no file exists, not just an empty one.
  EXPECT_EQ(FileBytes(path), c.fileAfter);
  if (c.storedAndEnded) {
    // The value is stored with a terminating NUL. For example, a 12-byte path is stored as 13
    // bytes.
    EXPECT_EQ(StoredConfigPath(), path + std::string(1, '\0'));
  } else {
    EXPECT_EQ(StoredConfigPath(), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, WriteOutcomeTest, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           return std::string(info.param.label);
                         });

// With no parameter and no stored value the field starts empty, so the write is refused before any
// file is touched.
TEST_F(RosterSeedTest, EmptyPathIsRefused) {
  AddUser("ops", "hostA");
  // The refusal leaves the dialog open, so IDOK is queued to end the run.
  host_.Click(IDC_WRITE_CONFIG).Command(IDOK);
  Run({});
  ExpectScriptPlayed();
  ASSERT_EQ(host_.boxes().size(), 1u);
  EXPECT_EQ(host_.boxes()[0].text, "The filename field is empty");
  EXPECT_EQ(host_.boxes()[0].flags, MB_OK | MB_ICONERROR);
  EXPECT_EQ(StoredConfigPath(), std::nullopt);
}

// A call of the write that fails: the dialog stays with the error in a box,
// nothing is stored, and the file keeps what reached it before the failure.
struct WriteFault {
  const char* label;
  platform::FaultOperation op;
  // Which call of op fails, counting from 1. For fileOpen in create mode, 2 is the open that
  // creates the file.
  std::uint32_t nth;
  // The error the failing call reports; it also picks the system text checked below.
  platform::Win32Error error;
  bool existing;                         // the existing-file mode over a file holding kDefaultBlock
  std::optional<std::string> fileAfter;  // nullopt: the file must not exist
  UINT boxId;                            // 0: the system's text for the error, with the path
  unsigned boxFlags;
};
void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.label; }

// In create mode the first open only asks whether the file exists; the second creates it.
// One case a line: the table stays as written.
// clang-format off
const WriteFault kWriteFaults[] = {
    {"CreateOpenRefused", platform::FaultOperation::fileOpen, 2, platform::kErrorAccessDenied, false,
     std::nullopt, IDS_OPEN_ERROR, MB_OK | MB_ICONERROR},
    {"CreateWriteTooLarge", platform::FaultOperation::fileWrite, 1, platform::kErrorFileTooLarge, false,
     std::string(), 0, MB_OK | MB_ICONEXCLAMATION},
    {"CreateDiskFull", platform::FaultOperation::fileWrite, 1, platform::kErrorDiskFull, false, std::string(), 0,
     MB_OK | MB_ICONEXCLAMATION},
    {"CreateSecondWriteFails", platform::FaultOperation::fileWrite, 2, platform::kErrorDiskFull, false, kDefaultBlock,
     0, MB_OK | MB_ICONEXCLAMATION},
    {"CreateCloseFails", platform::FaultOperation::fileClose, 1, platform::kErrorWriteFault, false, kCreated, 0,
     MB_OK | MB_ICONEXCLAMATION},
    {"ExistingWriteTooLarge", platform::FaultOperation::fileWrite, 1, platform::kErrorFileTooLarge, true,
     kDefaultBlock, 0, MB_OK | MB_ICONEXCLAMATION},
    {"ExistingCloseFails", platform::FaultOperation::fileClose, 1, platform::kErrorDiskFull, true, kCreated, 0,
     MB_OK | MB_ICONEXCLAMATION},
};
// clang-format on

class WriteFaultTest : public RosterSeedTest, public testing::WithParamInterface<WriteFault> {};

// The expected bytes follow from how far the write got. With the first write failing, an empty
// file remains. With the second write failing, only kDefaultBlock remains. With the close failing,
// all of kCreated is there.
TEST_P(WriteFaultTest, DialogStaysAndNothingIsStored) {
  const WriteFault& c = GetParam();
  const std::string path = dir_ + "/agent.cfg";
  // The file exists before the run, so start-up picks existing mode without any click.
  if (c.existing) WriteFile(path, kDefaultBlock);
  AddUser("ops", "hostA");
  host_.Click(IDC_WRITE_CONFIG);
  bool stayed = false;
  // stayed turns true only if a dialog is still open after the write click; IDOK then ends the
  // run.
  host_.Inspect([&stayed](CDialog&) { stayed = true; }).Command(IDOK);
  // The fault is armed after the script is queued and cleared right after Run, so the file reads
  // in the checks below are not hit by it.
  platform::failCall(c.op, c.nth, c.error);
  Run({path});
  platform::clearFaults();
  ExpectScriptPlayed();
  EXPECT_TRUE(stayed);

  // The texts are gathered only to print them if the count check fails.
  std::vector<std::string> texts;
  for (const auto& box : host_.boxes()) texts.push_back(box.text);
  // One box, the failure's: success is never told before the file is safely closed.
  ASSERT_EQ(host_.boxes().size(), 1u) << testing::PrintToString(texts);
  const auto& box = host_.boxes().back();
  EXPECT_EQ(box.flags, c.boxFlags);
  if (c.boxId != 0) {
    EXPECT_EQ(box.text, Text(c.boxId, path));
  } else {
    EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
    // The system's own text follows, where the system has one (Wine has none for 223).
    std::string systemText;
    // Trailing CR and LF are cut before searching. For example, "Access is denied.\r\n" is
    // searched as its first 17 characters. Text made only of line ends gives an empty substring,
    // which is always found.
    if (platform::systemMessage(c.error, systemText)) {
      EXPECT_NE(box.text.find(systemText.substr(0, systemText.find_last_not_of("\r\n") + 1)), std::string::npos)
          << box.text;
    } else {
      // With no system text the box must stay a single line.
      EXPECT_EQ(box.text.find("\r\n"), std::string::npos) << "no system text, no second line: " << box.text;
    }
  }
  EXPECT_EQ(FileBytes(path), c.fileAfter);
  // Every fault case leaves ConfigPath unset, whatever reached the file.
  EXPECT_EQ(StoredConfigPath(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, testing::ValuesIn(kWriteFaults),
                         [](const testing::TestParamInfo<WriteFault>& info) {
                           return std::string(info.param.label);
                         });

// ---------------------------------------------------------------- start-up

struct StartCase {
  const char* label;
  // The arguments as passed after the program name, with placeholders expanded per run.
  std::vector<std::string> args;          // $FILE: an existing file; $DIR: a folder; $MISSING: no such file
  std::optional<std::string> configPath;  // stored bytes, same placeholders
  // The field text expected once start-up is done, with the same placeholders.
  std::string field;
  bool existingMode;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.label; }

// One case a line: the table stays as written.
// clang-format off
const StartCase kStartCases[] = {
    {"NothingGivenLeavesFieldEmpty", {}, std::nullopt, "", false},
    {"ExistingParameterSelectsExistingMode", {"$FILE"}, std::nullopt, "$FILE", true},
    {"MissingParameterSelectsCreateMode", {"$MISSING"}, std::nullopt, "$MISSING", false},
    {"FolderCountsAsExisting", {"$DIR"}, std::nullopt, "$DIR", true},
    {"FlagsAreSkippedAndFirstPathWins", {"-nologo", "$FILE", "$MISSING"}, std::nullopt, "$FILE", true},
    {"StoredValueReplacesParameter", {"$FILE"}, std::string("$MISSING") + '\0', "$MISSING", false},
    {"StoredValueNamingFileSelectsExistingMode", {}, std::string("$FILE") + '\0', "$FILE", true},
    {"StoredValueWithoutNulReadsWhole", {}, std::string("$FILE"), "$FILE", true},
    {"EmptyStoredValueEmptiesField", {"$FILE"}, std::string(), "", false},
};
// clang-format on

class StartUpTest : public RosterSeedTest, public testing::WithParamInterface<StartCase> {
 protected:
  // Every placeholder is replaced wherever it occurs. For example, "$MISSING" followed by NUL
  // becomes dir_ + "/absent.cfg" followed by NUL.
  std::string Expand(std::string s) const {
    const std::pair<std::string, std::string> names[] = {
        {"$FILE", dir_ + "/agent.cfg"}, {"$DIR", dir_}, {"$MISSING", dir_ + "/absent.cfg"}};
    for (const auto& n : names) {
      // Each search starts again from the beginning of the string, after the previous replacement.
      for (auto at = s.find(n.first); at != std::string::npos; at = s.find(n.first))
        s.replace(at, n.first.size(), n.second);
    }
    return s;
  }
};

TEST_P(StartUpTest, PathAndModeFollowParameterAndStoredValue) {
  const StartCase& c = GetParam();
  // This file always exists, so $FILE names an existing file in every case.
  WriteFile(dir_ + "/agent.cfg", "x\r\n");
  // Stored before the run, so start-up reads it before the dialog shows.
  if (c.configPath) PresetConfigPath(Expand(*c.configPath));
  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(Expand(a));
  const std::string field = Expand(c.field);
  const bool existing = c.existingMode;
  // Capturing by reference works because the step runs inside Run below, while field and existing
  // are still in scope.
  host_.Inspect([&](CDialog& d) {
    EXPECT_EQ(FieldText(d), field);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_USE_EXISTING_FILE), existing ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_CREATE_OVERWRITE_FILE), existing ? BST_UNCHECKED : BST_CHECKED);
    const ControlState* list = d.FindControl(IDC_USER_LIST);
    ASSERT_EQ(list->columns.size(), 1u);
    EXPECT_EQ(list->columns[0].heading, "");
    // The single column is two units narrower than the list control.
    EXPECT_EQ(list->columns[0].width, list->width - 2) << "the column spans the list's client area";
    EXPECT_TRUE(list->items.empty());
  });
  // The run ends at once, so only the start-up state is seen.
  host_.Command(IDOK);
  Run(args);
  ExpectScriptPlayed();
  // Start-up never shows a box, whatever the path or the stored value.
  EXPECT_TRUE(host_.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpTest, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(RosterSeedTest, ModeButtonsAdjustThePathField) {
  const std::string file = dir_ + "/agent.cfg";
  const std::string missing = dir_ + "/absent.cfg";
  WriteFile(file, "x\r\n");
  // The field starts with the parameter, but it is replaced at once by a path that does not exist.
  host_.Type(IDC_CONFIG_PATH, missing)
      .Click(IDC_USE_EXISTING_FILE)
      .Inspect([](CDialog& d) {
        EXPECT_EQ(FieldText(d), "") << "existing mode empties a path that does not exist";
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_USE_EXISTING_FILE), BST_CHECKED);
      })
      .Click(IDC_CREATE_OVERWRITE_FILE)
      .Inspect([&](CDialog& d) {
        EXPECT_EQ(FieldText(d), "") << "no ConfigPath to fill in";
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CREATE_OVERWRITE_FILE), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_USE_EXISTING_FILE), BST_UNCHECKED);
        // Stored between clicks, so the next click shows that the mode rule reads ConfigPath each
        // time it runs.
        PresetConfigPath(file + '\0');
      })
      .Click(IDC_CREATE_OVERWRITE_FILE)
      .Inspect([&](CDialog& d) {
        EXPECT_EQ(FieldText(d), file) << "clicking the selected mode runs the rule again";
      })
      .Type(IDC_CONFIG_PATH, missing)
      .Click(IDC_CREATE_OVERWRITE_FILE)
      .Inspect([&](CDialog& d) { EXPECT_EQ(FieldText(d), missing) << "a path in the field is kept"; })
      .Command(IDOK);
  Run({file});
  ExpectScriptPlayed();
}

// ---------------------------------------------------------------- entries

struct EntryCase {
  const char* label;
  std::string user, system;
  bool cancel;
  // The error box lists these strings in this order, each on its own line.
  std::vector<UINT> errorLines;  // lines of the error box; empty: no box
  std::vector<std::string> items;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

// One case a line: the table stays as written.
// clang-format off
const EntryCase kEntryCases[] = {
    {"BothEmptyListsBoth", "", "", false, {IDS_USER_NAME_EMPTY, IDS_SYSTEM_NAME_EMPTY}, {}},
    {"SystemEmptyListsOnlyIt", "ops", "", false, {IDS_SYSTEM_NAME_EMPTY}, {}},
    {"UserEmptyListsOnlyIt", "", "hostA", false, {IDS_USER_NAME_EMPTY}, {}},
    {"BlanksAreNames", " ", " ", false, {}, {" @ "}},
    {"TextIsKeptAsTyped", " Ops.Admin", "host%s%%B ", false, {}, {" Ops.Admin@host%s%%B "}},
    {"CancelAddsNothing", "ops", "hostA", true, {}, {}},
};
// clang-format on

class EntryDialogTest : public RosterSeedTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryDialogTest, ValidatesAndComposesTheEntry) {
  const EntryCase& c = GetParam();
  host_.Click(IDC_ADD_USER).Type(IDC_USER_NAME, c.user).Type(IDC_SYSTEM_NAME, c.system);
  // OK on the entry dialog validates the entry; Cancel closes it without adding anything.
  host_.Click(c.cancel ? IDCANCEL : IDOK);
  // A failed validation keeps the entry dialog open, so it is checked and closed with Esc before
  // the main dialog is inspected.
  if (!c.errorLines.empty()) {
    host_.Inspect(
        [](CDialog& d) { EXPECT_EQ(d.Template().caption, "Add Privileged User") << "it stays open"; });
    host_.Command(IDCANCEL);  // Esc closes the entry dialog
  }
  // Copied so the step can capture it by value.
  const std::vector<std::string> items = c.items;
  host_.Inspect([items](CDialog& d) { EXPECT_EQ(ListItems(d), items); }).Command(IDOK);
  Run({});
  ExpectScriptPlayed();

  if (c.errorLines.empty()) {
    EXPECT_TRUE(host_.boxes().empty());
  } else {
    // Each line is followed by CRLF. For BothEmpty the text is the head, then the user-name line
    // with CRLF, then the system-name line with CRLF.
    std::string expected = Text(IDS_ENTRY_ERRORS_HEAD);
    for (UINT line : c.errorLines) expected += Text(line) + "\r\n";
    ASSERT_EQ(host_.boxes().size(), 1u);
    EXPECT_EQ(host_.boxes()[0].text, expected);
    EXPECT_EQ(host_.boxes()[0].flags, MB_OK | MB_ICONERROR);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryDialogTest, testing::ValuesIn(kEntryCases),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(RosterSeedTest, RemoveTakesOnlyTheSelectedEntry) {
  const std::string path = dir_ + "/agent.cfg";
  AddUser("a", "h1");
  AddUser("b", "h2");
  AddUser("c", "h3");
  // The first Remove has nothing selected. After item 1, "b", is removed, the second Remove still
  // leaves a and c, so no item stays selected after a removal.
  host_.Click(IDC_REMOVE_USER)
      .Inspect([](CDialog& d) { EXPECT_EQ(ListItems(d).size(), 3u) << "nothing selected, nothing removed"; })
      .Select(IDC_USER_LIST, 1)
      .Click(IDC_REMOVE_USER)
      .Click(IDC_REMOVE_USER)
      .Click(IDC_WRITE_CONFIG);
  // Nothing else is queued after the write click, so that click must end the run. The path does
  // not exist, so create mode writes a fresh file.
  Run({path});
  ExpectScriptPlayed();
  EXPECT_EQ(FileBytes(path), kDefaultBlock + "user a@h1\r\nuser c@h3\r\n");
}

// ---------------------------------------------------------------- other commands

TEST_F(RosterSeedTest, BrowseReplacesThePathAndCancellingEmptiesIt) {
  const std::string file = dir_ + "/agent.cfg";
  const std::string chosen = dir_ + "/chosen.cfg";
  WriteFile(file, "x\r\n");
  // The first Browse gets an empty result, as from a cancelled chooser; the second gets the chosen
  // path.
  host_.Choose("").Choose(chosen);
  host_.Click(IDC_BROWSE)
      .Inspect([](CDialog& d) {
        EXPECT_EQ(FieldText(d), "");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_USE_EXISTING_FILE), BST_CHECKED) << "the mode is not re-evaluated";
      })
      .Click(IDC_BROWSE)
      .Inspect([&](CDialog& d) { EXPECT_EQ(FieldText(d), chosen); })
      .Command(IDOK);
  // The file exists, so start-up picks existing mode, and the empty browse result does not change
  // it.
  Run({file});
  ExpectScriptPlayed();
}

TEST_F(RosterSeedTest, EscCloseRequestAndHelpNeverEndTheMainDialog) {
  const std::string path = dir_ + "/agent.cfg";
  AddUser("ops", "hostA");
  bool stillOpen = false;
  // Esc, the close request, F1 and the help button are all sent while the main dialog is open.
  host_.Command(IDCANCEL).Close().HelpKey().Click(IDC_HELP_BUTTON).Inspect([&](CDialog& d) {
    stillOpen = d.Template().caption == "Initialize Privileged User List";
    EXPECT_EQ(ListItems(d).size(), 1u);
  });
  host_.Command(IDOK);  // the framework's standard accept ends it, writing nothing
  Run({path});
  ExpectScriptPlayed();
  EXPECT_TRUE(stillOpen);
  // Only the help key and the help button show boxes; Esc and the close request show none.
  ASSERT_EQ(host_.boxes().size(), 2u) << "one help box for the key, one for the button";
  for (const auto& box : host_.boxes()) EXPECT_NE(box.text.find("61679"), std::string::npos) << box.text;
  // The run ends without a write, so no file is created.
  EXPECT_EQ(FileBytes(path), std::nullopt);
  EXPECT_EQ(StoredConfigPath(), std::nullopt);
}

}  // namespace
