// Collects the log records made while it lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vantoutilities/VNTLog.h"

namespace parcelkit_test {

class LogCapture {
 public:
  LogCapture() {
    previous_ = VNTLog::setSink([this](const VNTLogRecord& r) { records_.push_back(r); });
  }
  ~LogCapture() { VNTLog::setSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<VNTLogRecord>& records() const { return records_; }

  // Whether a record has exactly this tag and detail.
  bool has(const std::string& tag, const std::string& detail) const {
    for (const VNTLogRecord& r : records_) {
      if (r.tag.str() == tag && r.detail.str() == detail) return true;
    }
    return false;
  }
  // Whether a record's detail contains `part`.
  bool detailContains(const std::string& part) const {
    for (const VNTLogRecord& r : records_) {
      if (r.detail.str().find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  VNTLog::Sink previous_;
  std::vector<VNTLogRecord> records_;
};

}  // namespace parcelkit_test
