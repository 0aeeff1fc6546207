// The resource script that Windows shows (src/resources/rosterseed.rc) against
// the texts and templates the dialog logic runs on (src/dialogs/resources.cpp):
// every string byte for byte, and each dialog's caption, size, font, styles and
// controls in tab order, read back from the resources compiled into this test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/resource.h"
#include "dialogs/resources.h"
#include "ui/cstring.h"
#include "ui/dialog_template.h"
#include "ui/win32_host.h"

namespace {

// A dialog resource in the extended form (DLGTEMPLATEEX and its items) as read back.
struct ItemResource {
  // The item's style bits, where the button type and the tab stop are checked.
  DWORD style = 0;
  int id = 0;
  std::wstring className;  // in capitals, as the system compares them; ordinals become names
  std::wstring title;
};

// The header fields the test compares, with the items in resource order, which is also tab order.
struct DialogResource {
  DWORD style = 0;
  DWORD exStyle = 0;
  int width = 0, height = 0;
  std::wstring title;
  int pointSize = 0;
  std::wstring typeface;
  std::vector<ItemResource> items;
};

// A forward-only cursor over a resource's bytes; each read copies the next value and moves past
// it.
class ResourceReader {
 public:
  explicit ResourceReader(const BYTE* at) : at_(at) {}
  WORD Word() { return Take<WORD>(); }
  DWORD Dword() { return Take<DWORD>(); }
  short Short() { return Take<short>(); }
  BYTE Byte() { return Take<BYTE>(); }
  // Reads UTF-16 code units up to a terminating zero, which is consumed but not kept.
  std::wstring String() {
    std::wstring text;
    for (WORD c = Word(); c != 0; c = Word()) text += static_cast<wchar_t>(c);
    return text;
  }
  // A name or an ordinal: 0 for none, 0xFFFF then the number, or a string.
  std::wstring NameOrOrdinal() {
    // Peeks at the first word without consuming it, so String can start reading there.
    const WORD first = Take<WORD>(false);
    if (first != 0 && first != 0xFFFF) return String();
    // Consumes the 0 or 0xFFFF marker; nothing follows a 0, while after 0xFFFF the next word is
    // the ordinal.
    Word();
    return first == 0 ? std::wstring() : OrdinalName(Word());
  }
  // Rounds the cursor's address up to a multiple of four, which matches alignment within the
  // template when its data starts on a four-byte boundary.
  void AlignToDword() {
    while (reinterpret_cast<std::uintptr_t>(at_) % 4) ++at_;
  }

 private:
  template <typename T>
  T Take(bool advance = true) {
    T value;
    // memcpy reads a value at any address, since fields inside the template need not be aligned
    // for T.
    std::memcpy(&value, at_, sizeof value);
    if (advance) at_ += sizeof value;
    return value;
  }
  // Predefined class ordinals get the capitalized class names that ExpectKind compares; any other
  // ordinal is shown as "#" followed by its number.
  static std::wstring OrdinalName(WORD ordinal) {
    switch (ordinal) {
      case 0x0080: return L"BUTTON";
      case 0x0081: return L"EDIT";
      case 0x0082: return L"STATIC";
      default: return L"#" + std::to_wstring(ordinal);
    }
  }
  const BYTE* at_;
};

bool LoadDialogResource(UINT id, DialogResource& dialog) {
  HMODULE module = GetModuleHandleW(nullptr);
  // Searches this test's own executable, where the script's resources were compiled in.
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  if (!found) return false;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  ResourceReader r(data);
  // The extended form starts with version 1 and then 0xFFFF, and any other template returns false;
  // || reads the second word only when the first is 1.
  if (r.Word() != 1 || r.Word() != 0xFFFF) return false;  // not the extended form
  r.Dword();                                              // help ID
  dialog.exStyle = r.Dword();
  dialog.style = r.Dword();
  const WORD count = r.Word();
  // The dialog's x and y are read and discarded.
  r.Short();
  r.Short();
  dialog.width = r.Short();
  dialog.height = r.Short();
  r.NameOrOrdinal();  // menu
  r.NameOrOrdinal();  // window class
  dialog.title = r.String();
  // The font block is present only when the style asks for a font; reading it otherwise would
  // shift every later field.
  if (dialog.style & (DS_SETFONT | DS_SHELLFONT)) {
    dialog.pointSize = r.Word();
    r.Word();  // weight
    r.Byte();  // italic
    r.Byte();  // character set
    dialog.typeface = r.String();
  }
  for (WORD i = 0; i < count; ++i) {
    // Every item starts on a four-byte boundary.
    r.AlignToDword();
    ItemResource item;
    r.Dword();  // help ID
    r.Dword();  // extended style
    item.style = r.Dword();
    // Skips x, y, width and height.
    for (int k = 0; k < 4; ++k) r.Short();
    // The extended form stores each control ID in a DWORD.
    item.id = static_cast<int>(r.Dword());
    item.className = r.NameOrOrdinal();
    // Upper-casing lets "SysListView32" in the script compare equal to "SYSLISTVIEW32".
    for (wchar_t& ch : item.className) ch = static_cast<wchar_t>(std::towupper(ch));
    item.title = r.NameOrOrdinal();
    // Creation data is a byte count followed by that many bytes, all skipped.
    const WORD extra = r.Word();
    for (WORD k = 0; k < extra; ++k) r.Byte();
    dialog.items.push_back(item);
  }
  return true;
}

class ResourceScriptTest : public testing::Test {
 protected:
  // Runs before each test, ahead of every lookup of the code's strings and templates.
  void SetUp() override { RegisterRosterSeedResources(); }
};

TEST_F(ResourceScriptTest, StringTableHoldsTheProgramsTextsByteForByte) {
  int matched = 0;
  for (UINT id = 0; id < 1024; ++id) {
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW sets text to point at the resource's own characters
    // and returns their count; they are not NUL-terminated, so the length bounds the copy.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    const std::string* expected = AfxFindStringResource(id);
    if (!expected) {
      // An ID the code lacks must also be absent from the script.
      EXPECT_EQ(length, 0) << "string " << id << " is in the script only";
      continue;
    }
    ASSERT_GT(length, 0) << "string " << id << " is missing from the script";
    // The script's text is narrowed before comparison, so both sides must agree byte for byte.
    EXPECT_EQ(NarrowText(std::wstring(text, static_cast<std::size_t>(length))), *expected) << "string " << id;
    ++matched;
  }
  EXPECT_EQ(matched, 16) << "the strings 102 to 114 and 116 to 118";
}

struct DialogCase {
  const char* label;
  UINT id;
  DWORD exStyle;
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.label; }

class DialogResourceTest : public ResourceScriptTest, public testing::WithParamInterface<DialogCase> {};

// What each kind of control of the code's templates is in the script.
void ExpectKind(const ItemResource& item, ControlKind kind) {
  // BS_TYPEMASK keeps only the button-type bits, so other style flags don't affect the comparison.
  const DWORD button = item.style & BS_TYPEMASK;
  switch (kind) {
    case ControlKind::pushButton:
      EXPECT_EQ(item.className, L"BUTTON");
      EXPECT_EQ(button, static_cast<DWORD>(BS_PUSHBUTTON));
      break;
    case ControlKind::defPushButton:
      EXPECT_EQ(item.className, L"BUTTON");
      EXPECT_EQ(button, static_cast<DWORD>(BS_DEFPUSHBUTTON));
      break;
    case ControlKind::radioButton:
      EXPECT_EQ(item.className, L"BUTTON");
      EXPECT_EQ(button, static_cast<DWORD>(BS_RADIOBUTTON)) << "not automatic";
      break;
    case ControlKind::groupBox:
      EXPECT_EQ(item.className, L"BUTTON");
      EXPECT_EQ(button, static_cast<DWORD>(BS_GROUPBOX));
      break;
    case ControlKind::edit:
      EXPECT_EQ(item.className, L"EDIT");
      EXPECT_TRUE(item.style & ES_AUTOHSCROLL);
      break;
    case ControlKind::label: EXPECT_EQ(item.className, L"STATIC"); break;
    case ControlKind::listView: {
      EXPECT_EQ(item.className, L"SYSLISTVIEW32");
      const DWORD wanted = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
      // Including LVS_TYPEMASK in the mask requires exactly report view, and every other wanted
      // flag must be set; all remaining bits are ignored.
      EXPECT_EQ(item.style & (LVS_TYPEMASK | wanted), wanted);
      break;
    }
  }
  // Labels, radio buttons and group boxes are not required to be tab stops.
  const bool takesFocus = kind == ControlKind::pushButton || kind == ControlKind::defPushButton ||
                          kind == ControlKind::edit || kind == ControlKind::listView;
  if (takesFocus) {
    EXPECT_TRUE(item.style & WS_TABSTOP) << "Tab reaches it";
  }
}

TEST_P(DialogResourceTest, MatchesTheTemplateTheLogicRunsOn) {
  const DialogCase& c = GetParam();
  const DialogTemplate* code = AfxFindDialogTemplate(c.id);
  ASSERT_NE(code, nullptr);
  DialogResource script;
  ASSERT_TRUE(LoadDialogResource(c.id, script)) << "no extended dialog resource " << c.id;

  EXPECT_EQ(NarrowText(script.title), code->caption);
  EXPECT_EQ(script.width, code->widthDlu);
  EXPECT_EQ(script.height, code->heightDlu);
  // The font is checked against a fixed face and size, because the code's template carries none.
  EXPECT_EQ(script.typeface, L"MS Sans Serif");
  EXPECT_EQ(script.pointSize, 8);
  // Each of these frame bits must be set; other style bits may be set as well.
  const DWORD frame = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  EXPECT_EQ(script.style & frame, frame);
  EXPECT_EQ((script.style & WS_SYSMENU) != 0, code->systemMenu) << "the close box";
  // Extended styles must match exactly: none for Main, only WS_EX_APPWINDOW for Entry.
  EXPECT_EQ(script.exStyle, c.exStyle);

  // ASSERT stops the test on a count mismatch, so the loop never indexes past the end of either
  // list.
  ASSERT_EQ(script.items.size(), code->controls.size());
  for (std::size_t i = 0; i < script.items.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i) + " in tab order, " + code->controls[i].caption);
    // Items are read in resource order, so position i is the i-th control in tab order on both
    // sides.
    EXPECT_EQ(script.items[i].id, code->controls[i].id);
    EXPECT_EQ(NarrowText(script.items[i].title), code->controls[i].caption);
    ExpectKind(script.items[i], code->controls[i].kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogResourceTest,
                         testing::Values(DialogCase{"Main", IDD_USER_LIST_DIALOG, 0},
                                         DialogCase{"Entry", IDD_ROSTERSEED_DIALOG, WS_EX_APPWINDOW}),
                         [](const testing::TestParamInfo<DialogCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
