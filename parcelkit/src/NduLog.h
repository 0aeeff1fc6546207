// The unzipper's log records: severity 4, verbosity 2, code 0, the management
// channel; the tag first ("NDU: ..."), the detail second.
#pragma once

#include <cstdio>
#include <string>

#include "CallerText.h"
#include "vantoutilities/VNTLog.h"
#include "vantoutilities/VNTString.h"

namespace parcelkit {

// The detail with every control character written as \xHH, so that a name
// holding a line feed or an escape sequence cannot forge a record or reach a
// terminal raw.
inline std::string escapedForLog(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A record whose detail is a text of the caller, in the caller's code page,
// logged as it was passed.
inline void logNduAsPassed(const VNTString& tag, const VNTString& detail) {
  // A null detail stays null.
  const VNTString shown =
      static_cast<char*>(detail) == nullptr ? detail : VNTString(escapedForLog(detail.data()));
  VNTLog::log(tag, shown, VantoTraceLog::information, VantoTraceLog::normal, 0, VNTLog::CIMOMLOG);
}

// A record whose detail is the library's own UTF-8 text (paths and entry
// names included), written in the caller's code page for the caller's log.
inline void logNdu(const VNTString& tag, const VNTString& detail) {
  if (static_cast<char*>(detail) == nullptr) {
    logNduAsPassed(tag, detail);
    return;
  }
  logNduAsPassed(tag, VNTString(toCallerForLog(detail.str())));
}

}  // namespace parcelkit
