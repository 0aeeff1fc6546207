// Ending the process.
#pragma once

#include <cstdint>

namespace platform {

// Ends the process at once with `status`, as ExitProcess does; buffered
// standard streams are flushed first. The full status is what the program
// means; a POSIX parent sees only its low 8 bits (1073 arrives as 49).
[[noreturn]] void exitProcess(std::uint32_t status);

}  // namespace platform
