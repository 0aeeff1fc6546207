#include "platform/command_line_tail.h"

#include "system.h"

namespace platform {

// As the C runtime finds the windowed entry point's argument: every byte up to a
// blank counts as part of the name, and every byte at or below a blank separates.
std::string commandLineTail(const std::string& commandLine) {
  const auto separates = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::string::size_type i = 0;
  const std::string::size_type n = commandLine.size();
  if (n > 0 && commandLine[0] == '"') {
    i = commandLine.find('"', 1);
    i = i == std::string::npos ? n : i + 1;
  } else {
    while (i < n && !separates(commandLine[i])) ++i;
  }
  while (i < n && separates(commandLine[i])) ++i;
  return commandLine.substr(i);
}

bool processCommandLine(std::string& commandLine) { return system::processCommandLine(commandLine); }

}  // namespace platform
