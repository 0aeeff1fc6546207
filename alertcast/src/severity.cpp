/*
 * Maps a severity text to a trap identifier by testing it against an ordered keyword table,
 * falling back to the generic identifier.
 */
#include "severity.h"

#include <cstddef>

namespace alertcast {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` begins with all of `keyword` (lower case), ignoring ASCII case.
bool startsWithIgnoringCase(const char* text, const char* keyword) {
  for (std::size_t i = 0; keyword[i] != '\0'; ++i) {
    // Only A to Z are folded. "WARNING" matches "warn", while "in" ends before "info" does and
    // fails.
    if (text[i] == '\0' || asciiLower(text[i]) != keyword[i]) return false;
  }
  return true;
}

struct SeverityRow {
  const char* keyword;
  const char* trapIdentifier;
};

constexpr SeverityRow kSeverities[] = {
    {"info", "1.3.6.1.4.1.32473.0.3"},
    {"warn", "1.3.6.1.4.1.32473.0.4"},
    {"err", "1.3.6.1.4.1.32473.0.5"},
    {"fau", "1.3.6.1.4.1.32473.0.6"},
};

constexpr const char kOtherSeverity[] = "1.3.6.1.4.1.32473.0.2";

}  // namespace

const char* trapIdentifierForSeverity(const char* severity) {
  if (severity == nullptr) return kOtherSeverity;
  // Table order decides which row wins. "errors" passes "info" and "warn", reaches "err" and gives
  // the identifier ending .0.5.
  for (const SeverityRow& row : kSeverities) {
    if (startsWithIgnoringCase(severity, row.keyword)) return row.trapIdentifier;
  }
  return kOtherSeverity;
}

}  // namespace alertcast
