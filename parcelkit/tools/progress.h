// Progress of a long parcelkit-tool run on standard error: entries done of all,
// and bytes done of all. Shown on a terminal as one line rewritten in place, or
// with --progress one line per step wherever standard error goes; silent
// otherwise, so that a pipe or a log gets only the tool's own output.
#pragma once

#include <cstdint>

namespace parcelkit_tool {

class Progress {
 public:
  // `asked`: --progress was given. `noun`: what is counted ("entries", "files").
  Progress(bool asked, const char* noun, unsigned total, std::uint64_t totalBytes);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Whether a Progress made with `asked` would show anything.
  static bool shownFor(bool asked);

  bool shown() const { return shown_; }
  void update(unsigned done, std::uint64_t bytesDone);
  // Takes a line rewritten in place off the screen, before other output to standard error.
  void clearLine();
  // Ends a line rewritten in place; later updates start a new one.
  void finish();

 private:
  bool shown_;
  bool inPlace_;
  bool lineOpen_ = false;
  const char* noun_;
  unsigned total_;
  std::uint64_t totalBytes_;
};

}  // namespace parcelkit_tool
