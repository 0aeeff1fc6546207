// Wildcard directory search, as FindFirstFile and FindNextFile report it.
//
// The pattern is a path whose last element may hold wildcards; the folder part
// is taken literally. The last element matches names of that folder, ASCII
// letter case ignored, by the system's rules:
//   *    any run of characters, including none
//   ?    any one character except a '.'; where the name has a '.' or has
//        ended, a run of ? matches nothing, so "a?" matches "a" and "ab",
//        "???.txt" matches "a.txt", and "a?c" does not match "a.c"
//   *.   as the first '*' before a '.', it stops short of the last '.' in the
//        name, so "*." matches names without an extension
//   .    before '*', '?' or at the end, also matches the end of the name, so
//        "*.*" matches every name, "a." matches "a"
// "." and ".." are reported when they match. Names come sorted by ASCII letter
// order with case ignored, "." and ".." first, so the order does not depend on
// how the file system stores the folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32_error.h"

namespace platform {

// Whether `name` matches the wildcard element `pattern` by the rules above.
bool wildcardMatch(const std::string& pattern, const std::string& name);

class FileSearch {
 public:
  // Starts a search and gives the first matching name. A missing folder gives
  // kErrorPathNotFound; an existing folder without a match kErrorFileNotFound;
  // an empty pattern or one ending in a separator kErrorFileNotFound.
  Win32Error findFirst(const std::string& pattern, std::string& name);

  // The next matching name; kErrorNoMoreFiles after the last one.
  Win32Error findNext(std::string& name);

  // Ends the search; findNext then gives kErrorNoMoreFiles.
  void close();

 private:
  std::vector<std::string> names_;
  std::size_t next_ = 0;
};

}  // namespace platform
