// The unzipper's log records: severity 4, verbosity 2, code 0, the management
// channel; the tag first ("NDU: ..."), the detail second.
#pragma once

#include "vantoutilities/VNTLog.h"
#include "vantoutilities/VNTString.h"

namespace parcelkit {

inline void logNdu(const VNTString& tag, const VNTString& detail) {
  VNTLog::log(tag, detail, VantoTraceLog::information, VantoTraceLog::normal, 0, VNTLog::CIMOMLOG);
}

}  // namespace parcelkit
