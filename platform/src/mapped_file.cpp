// MappedFile: ownership and bounds; each system maps through system.h's primitives.
#include "platform/mapped_file.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "system.h"

namespace platform {

// Unmapping here means a view is never left behind when its owner goes.
MappedFile::~MappedFile() { unmap(); }

// The moved-from object is left with a null view and size 0, so its own unmap does nothing.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : view_(std::exchange(other.view_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // This object's own view is released before it takes over the other's.
    unmap();
    view_ = std::exchange(other.view_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapping_ = std::exchange(other.mapping_, 0);
  }
  return *this;
}

Win32Error MappedFile::map(const File& file) {
  // Any earlier view is dropped first, so a failed map leaves the object empty.
  unmap();
  if (!file.isOpen()) return kErrorInvalidHandle;
  std::uint64_t size = 0;
  if (Win32Error e = file.size(size)) return e;
  // Nothing to map in an empty file; a file beyond the address space is read instead.
  if (size == 0 || size > std::numeric_limits<std::size_t>::max() / 2) return kErrorNotEnoughMemory;
  const unsigned char* view = nullptr;
  std::intptr_t mapping = 0;
  if (Win32Error e = system::mapFileView(NativeFile::handle(file), size, view, mapping)) return e;
  view_ = view;
  size_ = size;
  mapping_ = mapping;
  return kErrorSuccess;
}

const unsigned char* MappedFile::bytesAt(std::uint64_t offset, std::uint64_t length) const noexcept {
  // Comparing `length` with size_ - offset, rather than summing offset + length, cannot overflow.
  // With 100 bytes: offset 90 and length 10 pass, length 11 gives null, and offset 100 with length
  // 0 gives the end pointer.
  if (!view_ || offset > size_ || length > size_ - offset) return nullptr;
  return view_ + offset;
}

void MappedFile::release(std::uint64_t offset, std::uint64_t length) const noexcept {
  if (!view_ || offset >= size_) return;
  // The length is clamped to the bytes left: offset 90 and length 50 on 100 bytes release 10.
  system::releaseViewPages(view_, offset, length < size_ - offset ? length : size_ - offset);
}

void MappedFile::unmap() noexcept {
  // The fields are reset even without a view, so unmap can be called any number of times.
  if (view_) system::unmapFileView(view_, size_, mapping_);
  view_ = nullptr;
  size_ = 0;
  mapping_ = 0;
}

}  // namespace platform
