// RosterSeed's resources: the string table and the two dialog templates.
// Positions are terminal cells; the templates keep their tab order.
#include "dialogs/resources.h"

#include <iterator>

#include "dialogs/resource.h"
#include "ui/cstring.h"
#include "ui/dialog_template.h"

namespace {

// The length is the literal's size less its terminating NUL, so "user " gives 5. It holds only for
// string literals, whose sizeof is their byte count.
#define STRING_ENTRY(id, text) \
  { id, text, sizeof(text) - 1 }

// Each id from resource.h pairs with its text and length. CR LF pairs are line breaks in the
// message boxes. The blank ending "user " separates the keyword from the entry written after it,
// and the %s marks take the file path or the names through Format.
const StringResource kStrings[] = {
    STRING_ENTRY(IDS_FILENAME_EMPTY, "The filename field is empty"),
    STRING_ENTRY(IDS_USER_NAME_EMPTY, "The user name field is empty"),
    STRING_ENTRY(IDS_SYSTEM_NAME_EMPTY, "The system name field is empty"),
    STRING_ENTRY(IDS_ENTRY_ERRORS_HEAD,
                 "The following errors occured creating the configuration file: \r\n\r\n"),
    STRING_ENTRY(IDS_ENTRY_FORMAT, "%s@%s"),
    STRING_ENTRY(IDS_USER_LINE_START, "user "),
    STRING_ENTRY(IDS_OPEN_ERROR, "An error occured opening file: %s"),
    STRING_ENTRY(IDS_CREATION_SUCCEEDED, "The creation of the configuration file succeeded."),
    STRING_ENTRY(IDS_DEFAULT_BLOCK,
                 "halcDescr \r\nhalcContact \r\npoll 60\r\nbaud 9600\r\neventlog 2048\r\n"),
    STRING_ENTRY(IDS_AGENT_KEY, "SOFTWARE\\Veltrix\\Agent\\1.0"),
    STRING_ENTRY(IDS_CONFIG_PATH_VALUE, "ConfigPath"),
    STRING_ENTRY(IDS_COULD_NOT_OPEN, "Could not open %s for reading.  \r\nDo you wish to continue?"),
    STRING_ENTRY(IDS_OVERWRITE_QUESTION,
                 "You are about to overwrite an existing file.\r\nDo you wish to continue?"),
    STRING_ENTRY(IDS_FILE_DOES_NOT_EXIST, "The %s file does not exist.  "),
    STRING_ENTRY(IDS_USER_NAME_NOT_IN_CODE_PAGE,
                 "The user name field holds characters that the system's code page cannot hold"),
    STRING_ENTRY(IDS_SYSTEM_NAME_NOT_IN_CODE_PAGE,
                 "The system name field holds characters that the system's code page cannot hold"),
};

#undef STRING_ENTRY

// Control positions read as column, row, width, height: on the main dialog the path edit starts at
// column 15 and is 41 wide, ending at 56 just before Browse at 58. The entry dialog's edit ids
// 1002 and 1003 also number controls of the main dialog; each template lists only its own.
// IDC_STATIC marks labels and frames the code never addresses.
const DialogTemplate kDialogs[] = {
    {IDD_USER_LIST_DIALOG,
     "Initialize Privileged User List",
     302,
     239,
     72,
     16,
     false,
     {
         {IDC_ADD_USER, ControlKind::defPushButton, "&Add", 58, 8, 12, 1},
         {IDC_REMOVE_USER, ControlKind::defPushButton, "&Remove", 58, 10, 12, 1},
         {IDC_CONFIG_PATH, ControlKind::edit, "", 15, 1, 41, 1},
         {IDC_BROWSE, ControlKind::pushButton, "&Browse...", 58, 1, 12, 1},
         {IDC_WRITE_CONFIG, ControlKind::defPushButton, "OK", 22, 15, 8, 1},
         {IDC_STATIC, ControlKind::label, "Config File:", 2, 1, 12, 1},
         {IDC_USE_EXISTING_FILE, ControlKind::radioButton, "Use Existing File", 2, 3, 24, 1},
         {IDC_CREATE_OVERWRITE_FILE, ControlKind::radioButton, "Create/Overwrite File", 28, 3, 28, 1},
         {IDC_USER_LIST, ControlKind::listView, "", 2, 7, 54, 7},
         {IDC_STATIC, ControlKind::groupBox, "Configuration File", 0, 0, 72, 5},
         {IDC_STATIC, ControlKind::groupBox, "Privileged User List", 0, 6, 72, 9},
         {IDC_HELP_BUTTON, ControlKind::pushButton, "&Help", 40, 15, 10, 1},
     }},
    {IDD_ROSTERSEED_DIALOG,
     "Add Privileged User",
     260,
     93,
     52,
     7,
     true,
     {
         {IDC_USER_NAME, ControlKind::edit, "", 16, 1, 33, 1},
         {IDC_SYSTEM_NAME, ControlKind::edit, "", 16, 3, 33, 1},
         {IDOK, ControlKind::pushButton, "&OK", 12, 5, 8, 1},
         {IDCANCEL, ControlKind::pushButton, "&Cancel", 28, 5, 12, 1},
         {IDC_STATIC, ControlKind::label, "User Name:", 2, 1, 13, 1},
         {IDC_STATIC, ControlKind::label, "System Name:", 2, 3, 13, 1},
     }},
};

}  // namespace

// Hands both tables to the framework. It must run before any dialog is created or string loaded,
// which is why the application's constructor calls it.
void RegisterRosterSeedResources() {
  AfxSetStringResources(kStrings, std::size(kStrings));
  AfxSetDialogTemplates(kDialogs, std::size(kDialogs));
}
