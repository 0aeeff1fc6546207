// What the Windows halves of suite_test/process.h and background_program.h share:
// the command line and the environment block that CreateProcessW takes.
#pragma once

#include <string>

#include "suite_test/process.h"

namespace suite_test {

// UTF-8 as UTF-16, as the wide calls take it.
std::wstring toWide(const std::string& utf8);

// Appends one argument as the C runtime's parser reads it back: in quotes when it holds
// a blank or quote or is empty, with backslashes doubled only before a quote.
void appendArgument(std::wstring& line, const std::wstring& arg);

// This process's environment with the options' changes, as CreateProcessW takes it.
std::wstring environmentBlock(const RunOptions& options);

}  // namespace suite_test
