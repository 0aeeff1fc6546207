// The installer's message boxes.
#pragma once

#include "platform/message_box.h"

namespace svcwright {

// Every box's first line when boxes go to standard error, as the program tests expect for each box
// they check.
constexpr const char kCaption[] = "Vantora Agent Installer";

// Error and information boxes share system-modal and foreground flags and differ only in their
// icon.
constexpr unsigned kErrorFlags =
    platform::kMbIconError | platform::kMbSystemModal | platform::kMbSetForeground;
constexpr unsigned kInformationFlags =
    platform::kMbIconInformation | platform::kMbSystemModal | platform::kMbSetForeground;

constexpr const char kNoPathMessage[] = "You have to specify the path to the Vantora Agent executable!";
constexpr const char kNotFoundMessage[] =
    "The specified Vantora Agent executable can\n"
    "not be found. Please specify a different path name\n"
    "and try again.";
// Ends in one space, and formatInstallError adds another before the system text, which gives the
// two blanks in the composed box.
constexpr const char kOpenManagerFailedPrefix[] = "Unable to open Service Control Manager. ";

}  // namespace svcwright
