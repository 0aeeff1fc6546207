#include "vantoutilities/VNTLog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
  return "SEVERITY";
}

// Appends `line` to the log file at `path`; false when it cannot.
#if defined(_WIN32)
bool appendToFile(const char* path, const std::string& line) {
  std::FILE* f = std::fopen(path, "a");
  if (!f) return false;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
  return true;
}
#else
// The log file may lie in a folder that others can write: a link planted at
// its name is never followed (records would be appended to whatever it
// points at, a script that root runs for one), and only an ordinary file is
// written (a FIFO would block, a device swallow). A new log is 0644 narrowed
// by the umask, never writable by others.
bool appendToFile(const char* path, const std::string& line) {
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return true;
}
#endif

// Standard error, or the file VANTO_LOG_FILE names (opened per record so that
// an operator may rotate it while the process runs). A name that cannot be
// written, or is anything but an ordinary file, sends the record to standard
// error.
void defaultSink(const VNTLogRecord& record) {
  std::string line = VNTLog::formatLine(record);
  line += '\n';
  const char* path = std::getenv("VANTO_LOG_FILE");
  if (path && *path && appendToFile(path, line)) return;
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void VNTLog::writeDefault(const VNTLogRecord& record) { defaultSink(record); }

void VNTLog::log(const VNTString& tag, const VNTString& detail, VantoTraceLog::Severity severity,
                 VantoTraceLog::Verbosity verbosity, unsigned code, unsigned channel) {
  VNTLogRecord record{tag, detail, severity, verbosity, code, channel};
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
  installedSink() = std::move(sink);
  return previous;
}

std::string VNTLog::formatLine(const VNTLogRecord& record) {
  char stamp[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm utc;
  if (platform::utcCalendarTime(now, utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::string line = stamp;
  line += ' ';
  line += severityName(record.severity);
  line += " [" + std::to_string(record.channel) + "] ";
  line += record.text();
  return line;
}
