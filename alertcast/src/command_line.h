#pragma once

#include <cstddef>
#include <string>

#include "settings.h"

namespace alertcast {

enum class CommandLine {
  Ready,        // the settings are filled; go on to send
  NoArguments,  // nothing after the program name: show the usage text, status 0
  Malformed,    // an option that is not one of -c -d -e -f -h -n -s -t: usage text, status -1
};

inline constexpr const char kDefaultCommunity[] = "vidava";

// Fills `settings` from the command line: the first argument is the destination, then option
// and value pairs. An unpaired option in last position is ignored without being examined, a
// repeated option keeps its last value, and values are taken unchanged (even "-d" is a value).
CommandLine parseCommandLine(int argc, const char* const* argv, Settings& settings);

// The synopsis printed for a missing destination or a malformed option. No newline follows it.
std::string usageText(const char* programName);

// Copies `value` into a buffer of `size` bytes, keeping at most size - 1 bytes and the
// terminating zero; a value cut there ends with its last whole character (the system's ANSI
// code page: UTF-8 on POSIX).
void copyBounded(char* buffer, std::size_t size, const char* value);

}  // namespace alertcast
