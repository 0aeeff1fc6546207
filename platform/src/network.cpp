// The network services' portable half: the session's start and end, the checks and
// the fault of a lookup, what an empty answer means. The sockets are the system's.
#include "platform/network.h"

#include "platform/fault_injection.h"
#include "system.h"

namespace platform {

NetworkSession::NetworkSession(NetworkShutdown shutdown) : status_(kErrorSuccess), shutdown_(shutdown) {
  if (Win32Error injected = injectedFault(FaultOperation::networkStartup)) {
    status_ = injected;
    return;
  }
  status_ = system::startSockets();
}

NetworkSession::~NetworkSession() {
  if (status_ == kErrorSuccess && shutdown_ == NetworkShutdown::whenSessionEnds) system::stopSockets();
}

Win32Error lookUpHostName(const std::string& name, AddressFamilies families,
                          std::vector<IpAddress>& addresses) {
  addresses.clear();
  if (Win32Error injected = injectedFault(FaultOperation::nameLookup)) return injected;
  if (name.empty()) return kWsaHostNotFound;
  if (Win32Error e = system::resolveHostName(name, families == AddressFamilies::kIpv4Only, addresses)) {
    addresses.clear();
    return e;
  }
  // A name with addresses of other kinds only has none the suite can use.
  if (addresses.empty()) return kWsaNoData;
  return kErrorSuccess;
}

Win32Error localHostName(std::string& name) { return system::localHostName(name); }

Win32Error lastSocketError() noexcept { return system::lastSocketError(); }

void clearSocketError() noexcept { system::clearSocketError(); }

}  // namespace platform
