// Text helpers whose results must not depend on the system or its locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Compares two texts with ASCII letters folded to lower case, byte by byte otherwise,
// as the system compares file names: negative, zero or positive.
int compareAsciiNoCase(std::string_view a, std::string_view b) noexcept;

// Whether `c` separates the elements of a path here: '/' on POSIX; '\\' and '/' on Windows.
bool isPathSeparator(char c) noexcept;

// The length of a UTF-8 text in UTF-16 units, as Windows counts the length of
// a path: one for each character, two beyond U+FFFF; a byte that is no part
// of valid UTF-8 counts as one.
std::size_t utf16Length(std::string_view utf8) noexcept;

// The first `limit` UTF-16 units of a UTF-8 text, never cutting a character.
std::string utf16Prefix(std::string_view utf8, std::size_t limit);

// Narrow text that a program hands to the suite's libraries, and gets back
// from them, is in the process's ANSI code page on Windows (UTF-8 when the
// program's manifest declares it); inside, the suite works in UTF-8. On POSIX
// narrow text is the suite's own and passes unchanged.

// Text in the ANSI code page as UTF-8. False for bytes that are no text of it.
bool ansiToUtf8(std::string_view ansi, std::string& utf8);

// UTF-8 in the ANSI code page. False, with `ansi` empty, for bytes that are not
// UTF-8 and for a character the code page cannot hold (the system would write
// a default character or a look-alike in its place).
bool utf8ToAnsi(std::string_view utf8, std::string& ansi);

// Text in the OEM code page, the one MS-DOS names and zip entries without the
// UTF-8 flag are written in, as UTF-8; false for bytes that are no text of it.
// On POSIX names are bytes and pass unchanged.
bool oemToUtf8(std::string_view oem, std::string& utf8);

// The form of a path under which the system's file names compare equal: on
// Windows, where names ignore letter case, its upper-case form; on POSIX the
// path as it is.
std::string fileNameKey(std::string_view utf8);

}  // namespace platform
