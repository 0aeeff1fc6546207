// Numbers of RosterSeed's dialogs, controls and strings.
#pragma once

// Dialog templates.
#define IDD_ROSTERSEED_DIALOG 102  // "Add Privileged User"
#define IDD_USER_LIST_DIALOG 129   // "Initialize Privileged User List"

// Controls of the main dialog.
#define IDC_CONFIG_PATH 1000
#define IDC_BROWSE 1001
#define IDC_USER_LIST 1002
#define IDC_ADD_USER 1003
#define IDC_REMOVE_USER 1004
#define IDC_WRITE_CONFIG 1005
#define IDC_USE_EXISTING_FILE 1006
#define IDC_CREATE_OVERWRITE_FILE 1007
#define IDC_HELP_BUTTON 1011

// Controls of the entry dialog.
#define IDC_USER_NAME 1002
#define IDC_SYSTEM_NAME 1003

// Strings.
#define IDS_FILENAME_EMPTY 102
#define IDS_USER_NAME_EMPTY 103
#define IDS_SYSTEM_NAME_EMPTY 104
#define IDS_ENTRY_ERRORS_HEAD 105
#define IDS_ENTRY_FORMAT 106
#define IDS_USER_LINE_START 107
#define IDS_OPEN_ERROR 108
#define IDS_CREATION_SUCCEEDED 109
#define IDS_DEFAULT_BLOCK 110
#define IDS_AGENT_KEY 111
#define IDS_CONFIG_PATH_VALUE 112
#define IDS_COULD_NOT_OPEN 113
#define IDS_OVERWRITE_QUESTION 114
#define IDS_FILE_DOES_NOT_EXIST 116
#define IDS_USER_NAME_NOT_IN_CODE_PAGE 117
#define IDS_SYSTEM_NAME_NOT_IN_CODE_PAGE 118

// Help context of the main dialog.
#define HELP_CONTEXT_USER_LIST 61679  // 0xF0EF
