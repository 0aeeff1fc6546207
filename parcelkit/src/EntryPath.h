// Path pieces that the unzipper works with: entry names, file names, extensions.
// Paths use this platform's separator; entry names are normalised to it first.
#pragma once

#include <string>

namespace parcelkit {

// The stored name as UTF-8. With the UTF-8 flag (bit 11) it is UTF-8 already;
// without it, on Windows, it is in the OEM code page, as the system's own
// compressed folders and Info-ZIP read it; on POSIX, where file names are
// bytes, it is taken as stored. False for bytes that are no text of the OEM
// code page.
bool decodedEntryName(const std::string& stored, unsigned long flag, std::string& utf8);

// The stored name with every '\' and '/' as this platform's separator.
std::string normalizedEntryName(const std::string& stored);

// Whether an entry name stays inside the folder it is extracted into: not
// absolute, no drive designator ("C:..."), no ".." element.
bool isConfinedEntryName(const std::string& name);

// Where the last separator of a path stands (npos when it has none). On
// Windows '/' separates as well as '\\', as the system reads paths.
std::string::size_type lastSeparator(const std::string& path);

bool endsWithSeparator(const std::string& path);

// The last element: file name and extension.
std::string fileNamePart(const std::string& path);

// The extension of the last element, dot included; empty when it has none.
std::string extensionPart(const std::string& path);

// The path without the extension of its last element.
std::string withoutExtension(const std::string& path);

// `folder`, a separator unless `folder` already ends in one, and `name`.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace parcelkit
