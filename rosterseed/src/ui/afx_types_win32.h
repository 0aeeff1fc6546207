// The dialog framework's basic types and constants on Windows: the system's own
// from <windows.h>, plus the few that the framework itself defines there
// (afxres.h). Included through ui/afx_types.h only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// The framework's own names are plain (ANSI) ones; the Win32 host calls the wide
// functions by their W names.
#undef UNICODE
#undef _UNICODE

// clang-format off: <windows.h> comes first.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
// clang-format on

#include "platform/message_box.h"

// Standard commands and the static control's ID, as afxres.h gives them.
constexpr int ID_HELP = 0xE146;
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
