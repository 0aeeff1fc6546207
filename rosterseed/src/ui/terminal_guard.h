// Gives the terminal back on every way out of the program. The terminal's
// modes are recorded before the dialogs put it in raw mode; a signal that ends
// the program (SIGTERM, SIGHUP when the connection drops, SIGINT and SIGQUIT
// sent from outside) or a fatal one (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL)
// puts those modes back before the program ends as the signal says. Signals
// that were ignored at start stay ignored.
#pragma once

namespace terminal_guard {

// Records the modes of the terminal on standard input. Call before the terminal
// is taken over.
void Record();

// Installs the signal handlers. Call once the terminal has been taken over,
// so that these handlers are the ones that run.
void Install();

// Puts the recorded modes back; safe inside a signal handler.
void Restore();

}  // namespace terminal_guard
