// Names for the cases of parameterised tests, fit for GoogleTest and CTest: the same
// name on every run and every system, made of letters, digits and underscores only.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>

namespace suite_test {

// Spells `text` out as a test name: letters and digits stay, the common punctuation
// becomes a word ("*.lst" -> "StarDotlst"), any other byte its hex value ("xE9").
inline std::string caseName(const std::string& text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case '*': name += "Star"; break;
      case '?': name += "Any"; break;
      case '.': name += "Dot"; break;
      case ' ': name += "Blank"; break;
      case '-': name += "Dash"; break;
      case '/': name += "Slash"; break;
      case ':': name += "Colon"; break;
      case '%': name += "Percent"; break;
      case '$': name += "Dollar"; break;
      case '_': name += "_"; break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "x%02X", c);
        name += hex;
      }
    }
  }
  return name;
}

}  // namespace suite_test
