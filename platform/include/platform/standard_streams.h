// The process's standard streams as the system connects them.
#pragma once

namespace platform {

enum class StandardStream { input, output, error };

// True when the stream is a terminal (a console on Windows): a program may then
// redraw a line in place instead of writing one line per change.
bool isTerminal(StandardStream stream);

}  // namespace platform
