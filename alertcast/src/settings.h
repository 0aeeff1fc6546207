#pragma once

#include <cstddef>

namespace alertcast {

// The nine settings of one run. The option parser fills them once and the trap composer
// reads them once. Values are text in the system's ANSI code page (UTF-8 on POSIX), as an
// ANSI program receives them. Copied settings live in fixed buffers; a value longer than its
// buffer keeps at most its first (size - 1) bytes, ending with a whole character, so a copied
// setting never overflows. Referenced
// settings point into the process's argument vector; nullptr means the option was absent.
struct Settings {
  static constexpr std::size_t kLongBuffer = 1024;
  static constexpr std::size_t kShortBuffer = 512;

  char destination[kLongBuffer] = {};
  char source[kLongBuffer] = {};        // -f
  char community[kShortBuffer] = {};    // -c
  char host[kLongBuffer] = {};          // -h
  char eventNumber[kShortBuffer] = {};  // -n
  const char* device = nullptr;         // -d
  const char* eventText = "";           // -e
  const char* storageSystem = nullptr;  // -s
  const char* severity = nullptr;       // -t
};

}  // namespace alertcast
