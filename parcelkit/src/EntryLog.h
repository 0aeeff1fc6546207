// What the extraction of one entry has to say. The calling thread alone logs,
// in entry order: an entry extracted on the calling thread logs each record
// at once; one handed to a worker keeps its records until the calling thread
// reaches it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "NduLog.h"

namespace parcelkit {

class EntryLog {
 public:
  enum class When { now, later };
  explicit EntryLog(When when = When::now) : when_(when) {}

  // A record with the unzipper's tag ("NDU: ...") and a UTF-8 detail.
  void record(const char* tag, std::string detail) {
    if (when_ == When::now) {
      logNdu(tag, VNTString(detail.c_str()));
    } else {
      kept_.emplace_back(tag, std::move(detail));
    }
  }
  // Logs the records kept so far, in the order they came.
  void logKept() {
    for (const auto& r : kept_) logNdu(r.first, VNTString(r.second.c_str()));
    kept_.clear();
  }

 private:
  When when_;
  std::vector<std::pair<const char*, std::string>> kept_;
};

}  // namespace parcelkit
