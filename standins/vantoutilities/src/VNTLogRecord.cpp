// A record's text, apart from the log itself: a caller that imports the log from a
// DLL (VantoExport.h) still takes this from the static library.
#include "vantoutilities/VNTLog.h"

std::string VNTLogRecord::text() const {
  const std::string& t = tag.str();
  const std::string& d = detail.str();
  if (t.empty()) return d;
  if (d.empty()) return t;
  char last = t.back();
  return last == ' ' || last == '\t' ? t + d : t + ' ' + d;
}
