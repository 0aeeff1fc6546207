// Reading a package manifest (.lst) line by line, and the name a line lists.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/win32_error.h"
#include "vantoutilities/VNTString.h"

namespace parcelkit {

// The longest line a manifest may hold (a 512-byte line buffer, terminator included).
constexpr std::size_t kMaxManifestLine = 511;

// Splits what a byte source delivers into lines, as reading in text mode does:
// a line ends at LF, a CR just before the LF is dropped, a NUL ends the line's
// text, and a last line without a line end still counts. A line longer than
// 511 characters is skipped whole, up to its line end, and reading goes on
// with the next line. A read error ends the reading for good.
class ManifestLines {
 public:
  // Reads up to `size` bytes into `buffer`; `got` 0 means the end.
  using Source = std::function<platform::Win32Error(char* buffer, std::size_t size, std::size_t& got)>;

  explicit ManifestLines(Source source);

  // The next line, true; false at the end or after a read error.
  bool next(std::string& line);
  // Whether the reading ended on a read error.
  bool failed() const { return failed_; }

 private:
  bool fill();

  Source source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

// The package file name that one manifest line lists; false when it lists none.
bool listedFileName(const std::string& line, VNTString& name);

}  // namespace parcelkit
