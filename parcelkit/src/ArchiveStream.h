// minizip's file I/O on the platform file layer: the archive is opened with the
// suite's link and sharing rules, and minizip's many small reads and writes
// (headers field by field) reach the disk as few large ones.
#pragma once

#include <minizip/ioapi.h>

#include <cstdint>
#include <memory>

#include "platform/file.h"
#include "platform/mapped_file.h"

namespace parcelkit {

// One open archive file behind minizip. Reads go through two windows of the
// file, so that the walk through the central directory and the reading of
// entries (local headers and data) each keep their own; a miss of a small read
// (a header) fetches a little, a miss of a large one a whole window. Writes
// are gathered in a buffer of their own. Where the archive is mapped, reads
// inside the view are copied from there, without a call to the system.
class ArchiveStream {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kSmallFetch = 4 * 1024;

  // `view`, when given, maps `file` and outlives the stream; it is read from
  // until the first write.
  explicit ArchiveStream(platform::File file, const platform::MappedFile* view = nullptr);
  ArchiveStream(const ArchiveStream&) = delete;
  ArchiveStream& operator=(const ArchiveStream&) = delete;

  // File functions whose open hands minizip this stream, whatever name it passes.
  zlib_filefunc64_def fileFunctions();

  unsigned long read(void* buffer, unsigned long size);
  unsigned long write(const void* data, unsigned long size);
  std::uint64_t tell() const { return position_; }
  long seek(std::uint64_t offset, int origin);
  int close();
  bool failed() const { return failed_; }
  platform::File& file() { return file_; }

 private:
  bool flush();

  struct Window {
    std::unique_ptr<char[]> data;
    std::uint64_t start = 0;  // file offset of data[0]
    std::size_t used = 0;     // valid bytes
    std::uint64_t lastUse = 0;
  };

  void dropWindows();

  platform::File file_;
  const platform::MappedFile* view_;
  Window windows_[2];
  std::uint64_t uses_ = 0;
  std::unique_ptr<char[]> buffer_;  // bytes written and not yet on disk
  std::uint64_t bufferStart_ = 0;   // file offset of buffer_[0]
  std::size_t bufferUsed_ = 0;
  bool pending_ = false;  // the buffer holds bytes not yet written
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

}  // namespace parcelkit
