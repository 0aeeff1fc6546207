/*
 * Translates the socket error from a failed session open into one of the program's statuses. It
 * also gives the text printed for any status number.
 */
#include "snmp_status.h"

#include "platform/network.h"

namespace alertcast {

namespace {

struct StatusRow {
  int status;
  const char* text;
};

constexpr StatusRow kStatusTexts[] = {
    {kSnmpSuccess, "Success"},
    {kSnmpTooBig, "SNMP: Response PDU Too Big"},
    {kSnmpResourceUnavailable, "SNMP++: Resource unavailable"},
    {kSnmpTransportUnsupported, "SNMP++: Transport is not supported"},
    {kSnmpTransportInUse, "SNMP++: Transport is in use"},
    {kSnmpTransportFailed, "SNMP++: Transport operation failed"},
};

}  // namespace

int openFailureStatus(platform::Win32Error socketError) {
  switch (socketError) {
    case platform::kWsaeAddressInUse: return kSnmpTransportInUse;
    case platform::kWsaeTooManySockets:
    case platform::kWsaeNoBufferSpace:
    case platform::kErrorNotEnoughMemory:
    case platform::kErrorOutOfMemory: return kSnmpResourceUnavailable;
    // Every other error falls here, including kErrorSuccess, which is what an open that failed
    // without setting a socket error would pass.
    default: return kSnmpTransportUnsupported;
  }
}

const char* snmpStatusText(int status) {
  // A linear search of the table. An unknown status reaches the recursive call below, which ends
  // at once because kSnmpTransportFailed is in the table.
  for (const StatusRow& row : kStatusTexts) {
    if (row.status == status) return row.text;
  }
  // Only the statuses above are ever produced; any other is a transport failure.
  return snmpStatusText(kSnmpTransportFailed);
}

}  // namespace alertcast
