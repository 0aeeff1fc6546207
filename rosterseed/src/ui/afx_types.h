// Basic types and constants of the dialog framework, with the system's values.
// On Windows they are the system's own (ui/afx_types_win32.h), so the framework
// and <windows.h> meet in one translation unit as they do in the framework the
// dialogs were written for.
#pragma once

#if defined(_WIN32)
#include "ui/afx_types_win32.h"
#else

#include <cstdint>

#include "platform/message_box.h"

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using INT_PTR = std::intptr_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Message boxes: the flags and answers are the platform's.
constexpr int IDOK = platform::kIdOk;
constexpr int IDCANCEL = platform::kIdCancel;
constexpr int IDYES = platform::kIdYes;
constexpr int IDNO = platform::kIdNo;
constexpr unsigned MB_OK = platform::kMbOk;
constexpr unsigned MB_YESNO = platform::kMbYesNo;
constexpr unsigned MB_ICONERROR = platform::kMbIconError;
constexpr unsigned MB_ICONINFORMATION = platform::kMbIconInformation;
constexpr unsigned MB_ICONWARNING = platform::kMbIconWarning;
constexpr unsigned MB_ICONEXCLAMATION = platform::kMbIconWarning;

// Check states of buttons.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Window messages that a message map can route.
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT BN_CLICKED = 0;

// Standard commands.
constexpr int ID_HELP = 0xE146;
constexpr int IDC_STATIC = -1;

// Help commands.
constexpr UINT HELP_CONTEXT = 0x0001;

// List views.
constexpr int LVCFMT_LEFT = 0x0000;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_SELECTED = 0x0002;

// File chooser flags.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// What the help key reports to its handler.
struct HELPINFO {
  int iCtrlId = 0;
  DWORD dwContextId = 0;
};

#endif  // _WIN32
