/*
 * Maps a folder's tree by relative path with forward slashes, for whole-tree comparison; a missing
 * root gives an empty map.
 */
#include "ArchiveMaker.h"

#include <gtest/gtest.h>

#include <fstream>

namespace parcelkit_test {

std::map<std::string, std::string> snapshot(const fs::path& root, bool withFolders) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(entry.path(), root).generic_string();
    // Checked first, as is_directory follows a link; the iterator does not enter linked folders.
    if (entry.is_symlink()) {
      out[rel] = "<link>";
    } else if (entry.is_directory()) {
      if (withFolders) out[rel] = "<folder>";
    } else {
      out[rel] = readFile(entry.path());
    }
  }
  return out;
}

}  // namespace parcelkit_test
