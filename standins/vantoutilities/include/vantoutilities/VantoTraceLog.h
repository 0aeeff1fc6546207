// Severity and verbosity of the suite's log records.
#pragma once

class VantoTraceLog {
 public:
  // How grave the event is.
  enum Severity { fatal = 1, error = 2, warning = 3, information = 4, debug = 5 };
  // How much detail the record carries: a record of verbosity 2 is shown at
  // normal detail and above.
  enum Verbosity { terse = 1, normal = 2, detailed = 3 };
};
