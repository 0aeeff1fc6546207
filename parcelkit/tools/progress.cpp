#include "progress.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#define PARCELKIT_TOOL_ISATTY(stream) (_isatty(_fileno(stream)) != 0)
#else
#include <unistd.h>
#define PARCELKIT_TOOL_ISATTY(stream) (isatty(fileno(stream)) != 0)
#endif

namespace parcelkit_tool {

bool Progress::shownFor(bool asked) { return asked || PARCELKIT_TOOL_ISATTY(stderr); }

Progress::Progress(bool asked, const char* noun, unsigned total, std::uint64_t totalBytes)
    : shown_(shownFor(asked)), inPlace_(PARCELKIT_TOOL_ISATTY(stderr)), noun_(noun), total_(total),
      totalBytes_(totalBytes) {}

Progress::~Progress() { finish(); }

void Progress::update(unsigned done, std::uint64_t bytesDone) {
  if (!shown_) return;
  std::fprintf(stderr, "%s%u/%u %s, %llu/%llu bytes%s", inPlace_ ? "\r" : "", done, total_, noun_,
               static_cast<unsigned long long>(bytesDone), static_cast<unsigned long long>(totalBytes_),
               inPlace_ ? "" : "\n");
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
