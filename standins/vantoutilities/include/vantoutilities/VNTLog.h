// VNTLog: the suite's log.
//
// Each call makes one record of a tag text (what kind of event; ParcelKit's
// begin "NDU:"), a detail text, a severity, a verbosity, an event code and a
// channel. The record goes to the sink in force: by default one line per
// record on standard error, or appended to the file that the environment
// variable VANTO_LOG_FILE names; a caller installs its own sink with setSink.
// On POSIX that file is opened without following a link at its name and only
// when it is an ordinary file; otherwise the record goes to standard error.
//
// There is one log per process: a shared library that takes this static
// library in hands out the same log as its caller's copy (VantoExport.h).
#pragma once

#include <functional>
#include <string>

#include "vantoutilities/VNTString.h"
#include "vantoutilities/VantoExport.h"
#include "vantoutilities/VantoTraceLog.h"

struct VNTLogRecord {
  VNTString tag;
  VNTString detail;
  VantoTraceLog::Severity severity;
  VantoTraceLog::Verbosity verbosity;
  unsigned code;
  unsigned channel;

  // Tag and detail joined: directly when the tag ends in a blank (the tags carry
  // their own spacing), else with one blank between; an empty part adds nothing.
  std::string text() const;
};

class VNTLOG_API VNTLog {
 public:
  using Sink = std::function<void(const VNTLogRecord&)>;

  // The channel of the agent's management-service records.
  static constexpr unsigned CIMOMLOG = 2;

  static void log(const VNTString& tag, const VNTString& detail, VantoTraceLog::Severity severity,
                  VantoTraceLog::Verbosity verbosity, unsigned code, unsigned channel);

  // Installs `sink` for every later record and returns the one it replaces; an
  // empty function restores the default sink. Records are handed to the sink one
  // at a time, never concurrently.
  static Sink setSink(Sink sink);

  // What the default sink does with a record, for a sink that passes records
  // on to it: one line to standard error, or to the ordinary file that
  // VANTO_LOG_FILE names.
  static void writeDefault(const VNTLogRecord& record);

  // The line the default sink writes for a record: time stamp (UTC), severity
  // name, channel and text.
  static std::string formatLine(const VNTLogRecord& record);
};
