// Recognising a valid zip archive without entries: nothing but the end record
// (and its comment). The zip library refuses to open such a file.
#pragma once

#include <string>

namespace parcelkit {

bool isEmptyZipArchive(const std::string& path);

}  // namespace parcelkit
