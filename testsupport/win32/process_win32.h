// What the Windows halves of suite_test/process.h and background_program.h share:
// starting a program with the standard handles, environment and folder a test chose.
#pragma once

#include <string>
#include <vector>

#include "suite_test/process.h"
#include "utf16_text.h"

namespace suite_test {

// Starts `argv` (quoted as the C runtime's parser reads it back) with `in`, `out` and
// `err` (inheritable) as its standard handles, in the options' environment and working
// folder. The process's handle, or null when it could not start.
HANDLE startProcess(const std::vector<std::string>& argv, const RunOptions& options, HANDLE in, HANDLE out,
                    HANDLE err);

}  // namespace suite_test
