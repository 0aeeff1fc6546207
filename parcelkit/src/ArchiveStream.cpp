/*
 * Adapts one platform file to minizip's 64-bit I/O callbacks: fileFunctions gives minizip a table
 * whose opaque pointer is this object, and each callback forwards to a member. Reads first flush
 * buffered writes, then copy from the mapped view when it covers the range, else from two
 * least-recently-used windows, or straight from the file for large requests. Writes gather in one
 * buffer that is flushed on a gap, an overflow, a read, a seek from the end or close. Each write
 * drops the windows, and the first also drops the view for good.
 */
#include "ArchiveStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace parcelkit {
namespace {

ArchiveStream* streamOf(voidpf stream) { return static_cast<ArchiveStream*>(stream); }

// Returning opaque, which fileFunctions sets to this stream, ignores the name and mode; every
// later callback gets this pointer as its stream.
voidpf ZCALLBACK openStream(voidpf opaque, const void*, int) {
  // The file was opened before minizip was called; minizip opens it once.
  return opaque;
}
uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buffer, uLong size) {
  return streamOf(stream)->read(buffer, size);
}
uLong ZCALLBACK writeStream(voidpf, voidpf stream, const void* data, uLong size) {
  return streamOf(stream)->write(data, size);
}
ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream) { return streamOf(stream)->tell(); }
long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  return streamOf(stream)->seek(offset, origin);
}
int ZCALLBACK closeStream(voidpf, voidpf stream) { return streamOf(stream)->close(); }
// The shown code never clears failed_, so after one failed read, write or flush, minizip sees an
// error for the rest of the stream's life.
int ZCALLBACK errorStream(voidpf, voidpf stream) { return streamOf(stream)->failed() ? 1 : 0; }

}  // namespace

// A view that is not mapped is dropped here, so read needs to test view_ alone.
ArchiveStream::ArchiveStream(platform::File file, const platform::MappedFile* view)
    : file_(std::move(file)), view_(view && view->isMapped() ? view : nullptr) {}

void ArchiveStream::dropWindows() {
  for (Window& w : windows_) w.used = 0;
}

zlib_filefunc64_def ArchiveStream::fileFunctions() {
  zlib_filefunc64_def functions;
  functions.zopen64_file = openStream;
  functions.zread_file = readStream;
  functions.zwrite_file = writeStream;
  functions.ztell64_file = tellStream;
  functions.zseek64_file = seekStream;
  functions.zclose_file = closeStream;
  functions.zerror_file = errorStream;
  functions.opaque = this;
  return functions;
}

bool ArchiveStream::flush() {
  if (!pending_) return true;
  // pending_ is cleared even when the write fails, so those bytes are not retried; failed_ records
  // the loss instead.
  pending_ = false;
  const std::size_t used = std::exchange(bufferUsed_, 0);
  if (file_.writeAt(bufferStart_, buffer_.get(), used) != platform::kErrorSuccess) failed_ = true;
  return !failed_;
}

unsigned long ArchiveStream::read(void* buffer, unsigned long size) {
  // Buffered writes must reach the file first, or a read of a just-written range would return the
  // older bytes.
  if (!flush()) return 0;
  char* out = static_cast<char*>(buffer);
  // bytesAt gives null when the view does not cover the whole range, and the read then falls back
  // to the windows and the file.
  if (const unsigned char* mapped = view_ ? view_->bytesAt(position_, size) : nullptr) {
    std::memcpy(out, mapped, size);
    position_ += size;
    return size;
  }
  unsigned long done = 0;
  while (done < size) {
    Window* hit = nullptr;
    for (Window& w : windows_) {
      if (position_ >= w.start && position_ < w.start + w.used) hit = &w;
    }
    if (hit) {
      const std::size_t at = static_cast<std::size_t>(position_ - hit->start);
      const std::size_t n = std::min<std::size_t>(hit->used - at, size - done);
      std::memcpy(out + done, hit->data.get() + at, n);
      hit->lastUse = ++uses_;
      done += n;
      position_ += n;
      continue;
    }
    std::size_t got = 0;
    if (size - done >= kBufferSize) {
      // Large reads go straight to the caller.
      if (file_.readAt(position_, out + done, size - done, got) != platform::kErrorSuccess) failed_ = true;
      if (got == 0) break;
      done += got;
      position_ += got;
      continue;
    }
    // The window used least recently is refilled here.
    Window& w = windows_[0].lastUse <= windows_[1].lastUse ? windows_[0] : windows_[1];
    if (!w.data) w.data.reset(new char[kBufferSize]);
    w.start = position_;
    w.used = 0;
    // Example: a 30-byte header read at offset 1000 that misses both windows refills the older one
    // with 4096 bytes from 1000, and the next pass copies the 30 bytes from it.
    const std::size_t fetch = size - done < 512 ? kSmallFetch : kBufferSize;
    if (file_.readAt(position_, w.data.get(), fetch, got) != platform::kErrorSuccess) failed_ = true;
    // Nothing read means end of file or a failed read; the caller gets the short count.
    if (got == 0) break;
    w.used = got;
  }
  return done;
}

unsigned long ArchiveStream::write(const void* data, unsigned long size) {
  if (failed_) return 0;
  dropWindows();  // what was read is stale once the file changes
  view_ = nullptr;
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  if (!pending_) {
    bufferUsed_ = 0;
    bufferStart_ = position_;
  } else if (position_ != bufferStart_ + bufferUsed_ || bufferUsed_ + size > kBufferSize) {
    if (!flush()) return 0;
    bufferStart_ = position_;
  }
  // A pending run cannot fit beside a write this large, so the check above has already flushed it.
  if (size >= kBufferSize) {
    if (file_.writeAt(position_, data, size) != platform::kErrorSuccess) {
      failed_ = true;
      return 0;
    }
  } else {
    std::memcpy(buffer_.get() + bufferUsed_, data, size);
    bufferUsed_ += size;
    pending_ = true;
  }
  position_ += size;
  return size;
}

long ArchiveStream::seek(std::uint64_t offset, int origin) {
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
    base = position_;
  } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
    // Flushing first makes the file size include the bytes still buffered.
    if (!flush() || file_.size(base) != platform::kErrorSuccess) return -1;
  } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
    return -1;
  }
  position_ = base + offset;
  return 0;
}

int ArchiveStream::close() {
  // Both steps run even when the flush fails, so the file is closed either way.
  const bool flushed = flush();
  const bool closed = file_.close() == platform::kErrorSuccess;
  return flushed && closed ? 0 : -1;
}

}  // namespace parcelkit
