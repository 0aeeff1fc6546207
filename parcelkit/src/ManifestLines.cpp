#include "ManifestLines.h"

#include <algorithm>
#include <cstring>

namespace parcelkit {

namespace {
constexpr std::size_t kReadSize = 4096;
}

ManifestLines::ManifestLines(Source source) : source_(std::move(source)), buffer_(new char[kReadSize]) {}

bool ManifestLines::fill() {
  if (ended_) return false;
  std::size_t got = 0;
  if (source_(buffer_.get(), kReadSize, got) != platform::kErrorSuccess) {
    failed_ = true;
    ended_ = true;
    return false;
  }
  if (got == 0) {
    ended_ = true;
    return false;
  }
  size_ = got;
  at_ = 0;
  return true;
}

bool ManifestLines::next(std::string& line) {
  // Up to one character past the limit is kept, so that a CR before the LF can
  // still be told from an over-long line; the rest of a long line is counted only.
  constexpr std::size_t kKept = kMaxManifestLine + 2;
  for (;;) {
    line.clear();
    std::size_t length = 0;  // characters before the line end
    bool any = false;        // whether anything was read for this line, its end included
    bool complete = false;   // the line end was read
    while (!complete) {
      if (at_ == size_ && !fill()) break;
      any = true;
      const char* start = buffer_.get() + at_;
      const char* stop = static_cast<const char*>(std::memchr(start, '\n', size_ - at_));
      const std::size_t piece = stop ? static_cast<std::size_t>(stop - start) : size_ - at_;
      if (line.size() < kKept) line.append(start, std::min(piece, kKept - line.size()));
      length += piece;
      at_ += piece;
      if (stop) {
        ++at_;
        complete = true;
      }
    }
    if (failed_ || !any) return false;
    if (complete && length <= kMaxManifestLine + 1 && !line.empty() && line.back() == '\r') {
      line.pop_back();
      --length;
    }
    if (length > kMaxManifestLine) continue;
    const std::size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    return true;
  }
}

bool listedFileName(const std::string& line, VNTString& name) {
  const VNTString text(line);
  if (!text.contains("File", VNTString::exact)) return false;
  VNTString key;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') continue;
    key += c;
    if (key.contains("File=", VNTString::exact)) {
      key += line.substr(i + 1).c_str();
      break;
    }
  }
  if (!key.contains("File=", VNTString::exact)) return false;
  const int slash = key.find("/", VNTString::exact);
  name = key.right(static_cast<unsigned>(slash));
  name.trim("\"");
  return name.length() != 0;
}

}  // namespace parcelkit
