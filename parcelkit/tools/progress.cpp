/*
 * Reports counts done of totals on standard error, shown when asked or when standard error is a
 * terminal. On a terminal each update rewrites one line in place; elsewhere each update prints its
 * own line. lineOpen_ records an unended in-place line, so clearLine erases it and finish or the
 * destructor ends it.
 */
#include "progress.h"

#include <cstdio>

#include "platform/standard_streams.h"

namespace parcelkit_tool {

bool Progress::shownFor(bool asked) { return asked || platform::isTerminal(platform::StandardStream::error); }

Progress::Progress(bool asked, const char* noun, unsigned total, std::uint64_t totalBytes)
    : shown_(shownFor(asked)),
      inPlace_(platform::isTerminal(platform::StandardStream::error)),
      noun_(noun),
      total_(total),
      totalBytes_(totalBytes) {}

Progress::~Progress() { finish(); }

void Progress::update(unsigned done, std::uint64_t bytesDone) {
  if (!shown_) return;
  // In place, e.g. "\r3/10 entries, 300/1000 bytes" with no newline, so the next update overwrites
  // it.
  std::fprintf(stderr, "%s%u/%u %s, %llu/%llu bytes%s", inPlace_ ? "\r" : "", done, total_, noun_,
               static_cast<unsigned long long>(bytesDone), static_cast<unsigned long long>(totalBytes_),
               inPlace_ ? "" : "\n");
  // Only an in-place line stays unended.
  lineOpen_ = inPlace_;
  std::fflush(stderr);
}

void Progress::clearLine() {
  if (!lineOpen_) return;
  // Carriage return, then erase to the end of the line.
  std::fputs("\r\033[K", stderr);
  lineOpen_ = false;
}

void Progress::finish() {
  if (!lineOpen_) return;
  std::fputc('\n', stderr);
  std::fflush(stderr);
  lineOpen_ = false;
}

}  // namespace parcelkit_tool
