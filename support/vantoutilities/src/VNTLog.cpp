/*
 * Implements the process's single log. log builds a record and, holding one mutex, hands it to the
 * installed sink, or to the default sink when none is set. setSink swaps the sink under the same
 * mutex, so a swap never happens while a record is being handled. The default sink formats a
 * UTC-stamped line and appends it to the file that VANTO_LOG_FILE names, or writes it to standard
 * error.
 */
#include "vantoutilities/VNTLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/utc_time.h"

namespace {

std::mutex gSinkMutex;

// Reached through a function so that records made while libraries load find it ready.
VNTLog::Sink& installedSink() {
  static VNTLog::Sink sink;  // empty: the default sink
  return sink;
}

const char* severityName(VantoTraceLog::Severity s) {
  switch (s) {
    case VantoTraceLog::fatal: return "FATAL";
    case VantoTraceLog::error: return "ERROR";
    case VantoTraceLog::warning: return "WARNING";
    case VantoTraceLog::information: return "INFO";
    case VantoTraceLog::debug: return "DEBUG";
  }
  // Reached only for a value outside the enum, for instance one cast from an integer.
  return "SEVERITY";
}

// Standard error, or the file VANTO_LOG_FILE names (opened per record so that
// an operator may rotate it while the process runs).
void defaultSink(const VNTLogRecord& record) {
  std::string line = VNTLog::formatLine(record);
  line += '\n';
  const char* path = std::getenv("VANTO_LOG_FILE");
  if (path && *path) {
    // A file that cannot be opened sends the record to standard error instead of dropping it.
    if (std::FILE* f = std::fopen(path, "a")) {
      std::fwrite(line.data(), 1, line.size(), f);
      std::fclose(f);
      return;
    }
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void VNTLog::log(const VNTString& tag, const VNTString& detail, VantoTraceLog::Severity severity,
                 VantoTraceLog::Verbosity verbosity, unsigned code, unsigned channel) {
  VNTLogRecord record{tag, detail, severity, verbosity, code, channel};
  // A sink must not call log or setSink itself, because the mutex is held while it runs and
  // std::mutex is not recursive.
  std::lock_guard<std::mutex> lock(gSinkMutex);
  VNTLog::Sink& sink = installedSink();
  if (sink) {
    sink(record);
  } else {
    defaultSink(record);
  }
}

VNTLog::Sink VNTLog::setSink(Sink sink) {
  std::lock_guard<std::mutex> lock(gSinkMutex);
  Sink previous = std::move(installedSink());
  // Whatever the move left behind is overwritten at once, so the previous function is handed back
  // whole.
  installedSink() = std::move(sink);
  return previous;
}

std::string VNTLog::formatLine(const VNTLogRecord& record) {
  char stamp[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm utc;
  // If the UTC conversion fails, the stamp stays empty and the line begins with a blank.
  if (platform::utcCalendarTime(now, utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::string line = stamp;
  line += ' ';
  line += severityName(record.severity);
  // With channel 2 and severity information, the line reads "<stamp> INFO [2] NDU: first".
  line += " [" + std::to_string(record.channel) + "] ";
  line += record.text();
  return line;
}
