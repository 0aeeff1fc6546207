#pragma once

#include "platform/win32_error.h"

namespace alertcast {

// The status codes a session open or a trap send reports, with the numbers the program's
// messages have always used. The SNMP library's own failures are mapped onto these.
enum SnmpStatus : int {
  kSnmpSuccess = 0,
  kSnmpTooBig = 1,
  kSnmpResourceUnavailable = -2,
  kSnmpTransportUnsupported = -20,
  kSnmpTransportInUse = -21,
  kSnmpTransportFailed = -22,
};

// The status of a session the system would not open, from the socket error that refused it
// (a Windows Sockets number): in use, out of resources, or unsupported for any other reason.
int openFailureStatus(platform::Win32Error socketError);

// The text printed after "SNMP Trap Send Status = " or "SNMP Session Create Fail, ".
const char* snmpStatusText(int status);

}  // namespace alertcast
