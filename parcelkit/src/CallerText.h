// Paths and names cross ParcelKit's interface in the caller's code page: the
// process's ANSI code page on Windows (UTF-8 for a program whose manifest
// declares it), the text as it is on POSIX. Inside, the library works in
// UTF-8, as the platform layer does.
#pragma once

#include <string>

#include "vantoutilities/VNTString.h"

namespace parcelkit {

// A text from the caller as UTF-8 (a null text as the empty one). False for
// bytes that are no text of the caller's code page.
bool fromCaller(const VNTString& text, std::string& utf8);

// A UTF-8 text as the caller reads it. False when a character has no exact
// form in the caller's code page: the caller would get a name that is not the
// file's.
bool toCaller(const std::string& utf8, std::string& text);

// A UTF-8 text for the log, which the caller reads: every character that the
// caller's code page lacks is written as \u{XXXX}, a stray byte as \xHH.
std::string toCallerForLog(const std::string& utf8);

}  // namespace parcelkit
