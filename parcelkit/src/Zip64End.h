// The zip64 end records of an archive with more than 65,535 entries. The zip
// library of this platform writes them only for archives past 4 GiB, and its
// end record then claims 65,535 entries, which Info-ZIP's unzip refuses.
#pragma once

#include <cstdint>
#include <string>

namespace parcelkit {

// Inserts the zip64 end record and its locator before the end record of the
// closed archive at `path` (written without a comment), unless they are there.
bool addZip64End(const std::string& path, std::uint64_t entries);

}  // namespace parcelkit
