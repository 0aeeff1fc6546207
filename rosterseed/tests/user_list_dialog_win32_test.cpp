// RosterSeed on Windows: the file is plain ANSI text in the system's code page
// (1252 in the prefixes the tests run in), ConfigPath keeps the whole path, and
// texts come from the program's string resources when they are needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roster_seed_test.h"
#include "ui/string_resources_win32.h"
#include "ui/win32_host.h"

namespace {

using namespace rosterseed_test;

struct CodePageCase {
  const char* label;
  std::string folder;  // below the scratch folder; empty: the scratch folder itself
  std::string user, system;
  std::vector<UINT> errorLines;  // lines of the entry dialog's error box; empty: accepted
  std::string userLines;         // what follows the default block in the file
};
void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.label; }

// One case a line: the table stays as written.
// clang-format off
const CodePageCase kCodePageCases[] = {
    {"LettersOfTheCodePageGoOutAsAnsi", "", "J\xC3\xB6rg", "b\xC3\xBCro", {}, "user J\xF6rg@b\xFCro\r\n"},
    // Ł has a look-alike (L) in the system's best-fit table; it is refused all the same.
    {"UserNameOutsideTheCodePageIsRefused", "", "\xC5\x81ukasz", "hostA", {IDS_USER_NAME_NOT_IN_CODE_PAGE}, ""},
    {"SystemNameOutsideTheCodePageIsRefused", "", "ops", "host\xE2\x9C\x93", {IDS_SYSTEM_NAME_NOT_IN_CODE_PAGE}, ""},
    {"BothOutsideAreListed", "", "\xC5\x81ukasz", "\xE2\x9C\x93",
     {IDS_USER_NAME_NOT_IN_CODE_PAGE, IDS_SYSTEM_NAME_NOT_IN_CODE_PAGE}, ""},
    {"EmptyAndOutsideAreListed", "", "", "\xE2\x9C\x93", {IDS_USER_NAME_EMPTY, IDS_SYSTEM_NAME_NOT_IN_CODE_PAGE}, ""},
    {"PathOutsideTheCodePageIsKeptWhole", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "ops", "hostA", {}, "user ops@hostA\r\n"},
};
// clang-format on

class CodePageTest : public RosterSeedTest, public testing::WithParamInterface<CodePageCase> {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not 1252";
  }
};

TEST_P(CodePageTest, EntriesGoOutInTheCodePageOrAreRefused) {
  const CodePageCase& c = GetParam();
  std::string folder = dir_;
  if (!c.folder.empty()) {
    folder += "/" + c.folder;
    fs::create_directory(fs::u8path(folder));
  }
  const std::string path = folder + "/agent.cfg";

  AddUser(c.user, c.system);
  if (!c.errorLines.empty()) {
    host_.Inspect(
        [](CDialog& d) { EXPECT_EQ(d.Template().caption, "Add Privileged User") << "it stays open"; });
    host_.Command(IDCANCEL);
  }
  host_.Click(IDC_WRITE_CONFIG);
  Run({path});
  ExpectScriptPlayed();

  std::vector<std::string> boxes;
  if (!c.errorLines.empty()) {
    std::string refused = Text(IDS_ENTRY_ERRORS_HEAD);
    for (UINT line : c.errorLines) refused += Text(line) + "\r\n";
    boxes.push_back(refused);
  }
  boxes.push_back(Text(IDS_CREATION_SUCCEEDED));
  ASSERT_EQ(host_.boxes().size(), boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(host_.boxes()[i].text, boxes[i]) << "box " << i;
  EXPECT_EQ(suite_test::readFile(fs::u8path(path)), kDefaultBlock + c.userLines);
  EXPECT_EQ(StoredConfigPath(), path + '\0');
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageTest, testing::ValuesIn(kCodePageCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A copy of this program with string 102 edited in its resources: loaded as the
// resource module, its text is the one the program shows.
class EditedStringTest : public RosterSeedTest {
 protected:
  void TearDown() override {
    AfxSetStringLoader(nullptr);
    AfxSetResourceHandle(nullptr);
    if (edited_) FreeLibrary(edited_);
    RosterSeedTest::TearDown();
  }

  // String block 7 (strings 96 to 111) of this program with `text` as string `id`.
  static std::vector<WORD> EditedBlock(UINT id, const std::wstring& text) {
    std::vector<WORD> block;
    for (UINT i = 96; i < 112; ++i) {
      std::wstring s;
      if (i == id) {
        s = text;
      } else {
        const wchar_t* p = nullptr;
        const int n = LoadStringW(GetModuleHandleW(nullptr), i, reinterpret_cast<LPWSTR>(&p), 0);
        if (n > 0) s.assign(p, static_cast<std::size_t>(n));
      }
      block.push_back(static_cast<WORD>(s.size()));
      for (wchar_t ch : s) block.push_back(static_cast<WORD>(ch));
    }
    return block;
  }

  HMODULE edited_ = nullptr;
};

TEST_F(EditedStringTest, EditedResourceTextIsShown) {
  const std::wstring editedText = L"Please name the configuration file (edited)";
  std::wstring self(32768, L'\0');
  self.resize(GetModuleFileNameW(nullptr, &self[0], static_cast<DWORD>(self.size())));
  const std::wstring copy = WidenText(dir_) + L"\\edited.exe";
  ASSERT_TRUE(CopyFileW(self.c_str(), copy.c_str(), FALSE));
  HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  std::vector<WORD> block = EditedBlock(IDS_FILENAME_EMPTY, editedText);
  ASSERT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(IDS_FILENAME_EMPTY / 16 + 1),
                              MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), block.data(),
                              static_cast<DWORD>(block.size() * sizeof(WORD))));
  ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
  edited_ = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(edited_, nullptr);

  AfxSetResourceHandle(edited_);
  AfxSetStringLoader(AfxLoadResourceString);
  host_.Click(IDC_WRITE_CONFIG).Command(IDOK);  // the path is empty
  Run({});
  ExpectScriptPlayed();
  ASSERT_EQ(host_.boxes().size(), 1u);
  EXPECT_EQ(host_.boxes()[0].text, NarrowText(editedText));
  EXPECT_EQ(host_.boxes()[0].flags, MB_OK | MB_ICONERROR);

  // The program's own resources give the compiled table's text.
  AfxSetResourceHandle(nullptr);
  std::string own;
  ASSERT_TRUE(AfxLoadResourceString(IDS_FILENAME_EMPTY, own));
  EXPECT_EQ(own, *AfxFindStringResource(IDS_FILENAME_EMPTY));
}

}  // namespace
