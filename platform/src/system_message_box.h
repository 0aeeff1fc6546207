// The message box of a program that installed no presenter, each system's way.
#pragma once

#include <string>

namespace platform {

// Shows the box as the system does; each system's half implements it.
int showSystemMessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Writes the box to standard error (caption line, text, empty line) and returns
// its cautious answer.
int writeMessageBoxToStandardError(const std::string& text, const std::string& caption, unsigned flags);

// Writes `bytes` to standard error unchanged, after what the C library holds;
// each system's half implements it.
void writeStandardErrorBytes(const std::string& bytes);

}  // namespace platform
