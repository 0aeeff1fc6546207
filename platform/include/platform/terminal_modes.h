// Giving a terminal program's terminal back on every way out.
//
// The modes of the terminal on standard input are recorded before the program takes it over
// (raw mode). A signal that ends the program (SIGTERM, SIGHUP when the connection drops,
// SIGINT and SIGQUIT sent from outside) or a fatal one (SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) puts those modes back before the program ends as the signal says. Signals that
// were ignored at start stay ignored.
#pragma once

namespace platform {

// Records the terminal's modes. Call before the terminal is taken over.
void recordTerminalModes();

// Restores the recorded modes when a signal ends the program. Call once the terminal has
// been taken over, so that these handlers are the ones that run.
void restoreTerminalModesOnSignals();

// Puts the recorded modes back; safe inside a signal handler.
void restoreTerminalModes();

}  // namespace platform
