#pragma once

namespace alertcast {

// The trap identifier for a severity text. The first characters of the severity are compared
// with "info", "warn", "err" and "fau" in that order, ignoring the case of ASCII letters; the
// first match wins. A shorter severity never matches a longer keyword. No severity (nullptr)
// or no match gives the generic identifier ending in .0.2.
const char* trapIdentifierForSeverity(const char* severity);

}  // namespace alertcast
