// The tests' own zip writer, for systems without Python (the Windows tree):
// the archive that a JSON list of entries describes, in the notation of
// make_zip.py (name, data or size, method, date, attr), laid out as Python's
// zipfile lays it out: local header and data per entry, then the central
// directory and the end record, no data descriptors, no extra fields. A name
// holding bytes beyond ASCII gets the UTF-8 flag (bit 11), as Python gives it,
// unless the entry has "oem": 1 (its name's bytes are in the OEM code page).
#pragma once

#include <filesystem>
#include <string>

namespace parcelkit_test {

// False, with `error` saying why, for a list it cannot read or a file it cannot write.
bool writeTestZip(const std::filesystem::path& archive, const std::string& entriesJson, std::string& error);

}  // namespace parcelkit_test
