// Terminal modes given back on signals, on POSIX: termios recorded, restored by handlers.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal_modes.h"

namespace platform {
namespace {

termios g_recorded;
volatile sig_atomic_t g_haveRecorded = 0;

// Signals that end the program; it ends with the signal's default action.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};
// Faults: the action found at start (a sanitizer's report, or the default)
// takes over once the terminal is back.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxSignal = 65;
struct sigaction g_previous[kMaxSignal];

void onEndingSignal(int sig) {
  restoreTerminalModes();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  // Blocked while this handler runs, the signal arrives again as it returns.
  raise(sig);
}

void onFaultSignal(int sig) {
  restoreTerminalModes();
  // The faulting instruction runs again and meets the earlier action.
  sigaction(sig, &g_previous[sig], nullptr);
}

void install(int sig, void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  if (sigaction(sig, &action, &g_previous[sig]) != 0) g_previous[sig] = current;
}

}  // namespace

void recordTerminalModes() {
  if (tcgetattr(STDIN_FILENO, &g_recorded) == 0) g_haveRecorded = 1;
}

void restoreTerminalModesOnSignals() {
  for (int sig : kEndingSignals) install(sig, onEndingSignal);
  for (int sig : kFaultSignals) install(sig, onFaultSignal);
}

void restoreTerminalModes() {
  if (!g_haveRecorded) return;
  // tcsetattr is async-signal-safe; a terminal already hung up just refuses.
  tcsetattr(STDIN_FILENO, TCSANOW, &g_recorded);
}

}  // namespace platform
