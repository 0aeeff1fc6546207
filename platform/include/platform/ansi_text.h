// Text in the system's ANSI code page, as programs that take and write plain
// ANSI text see it. Inside the suite text is UTF-8. On Windows the ANSI code
// page is the system's (GetACP); on POSIX it is the locale's encoding, which
// the suite takes to be UTF-8, so text passes there unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Exact conversions both ways (a character the code page lacks is refused)
// are `utf8ToAnsi` and `ansiToUtf8` in platform/text.h.

// `utf8` as the system's ANSI command line hands it to a program: a character
// without a counterpart becomes the system's look-alike or '?'.
std::string toAnsiTextAsCommandLine(std::string_view utf8);

// How many bytes of `ansi` (ANSI code page text) to keep so that at most
// `limit` bytes are kept and the last character kept is whole: a cut never
// falls inside a multi-byte character.
std::size_t ansiTextPrefixLength(std::string_view ansi, std::size_t limit);

// The same for UTF-8 text: the cut never falls inside a character's bytes.
// Bytes that are not UTF-8 are cut where the limit falls.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t limit);

}  // namespace platform
