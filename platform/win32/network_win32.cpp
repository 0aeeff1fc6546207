// Network services on Windows: Windows Sockets 2.2, started per session; names through
// GetAddrInfoW, so a UTF-8 name reaches the resolver intact.
#include "windows_support.h"  // first: the sockets headers build on it

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <memory>

#include "platform/network.h"
#include "system.h"

namespace platform {
namespace {

struct AddressListDeleter {
  void operator()(ADDRINFOW* list) const { FreeAddrInfoW(list); }
};

Win32Error lookupError(int status) noexcept {
  switch (status) {
    case WSAHOST_NOT_FOUND: return kWsaHostNotFound;
    case WSANO_DATA: return kWsaNoData;
    case WSATRY_AGAIN: return kWsaTryAgain;
    case WSA_NOT_ENOUGH_MEMORY: return kErrorNotEnoughMemory;
    default: return kWsaNoRecovery;
  }
}

}  // namespace

Win32Error system::startSockets() {
  WSADATA data;
  // WSAStartup returns its error rather than setting the thread's.
  const int started = WSAStartup(MAKEWORD(2, 2), &data);
  if (started == 0 && data.wVersion != MAKEWORD(2, 2)) {
    WSACleanup();
    return WSAVERNOTSUPPORTED;
  }
  return static_cast<Win32Error>(started);
}

void system::stopSockets() noexcept { WSACleanup(); }

Win32Error system::resolveHostName(const std::string& name, bool ipv4Only,
                                   std::vector<IpAddress>& addresses) {
  ADDRINFOW hints{};
  hints.ai_family = ipv4Only ? AF_INET : AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;  // one entry an address, not one a socket type
  ADDRINFOW* raw = nullptr;
  const int status = GetAddrInfoW(widen(name).c_str(), nullptr, &hints, &raw);
  if (status != 0) return lookupError(status);
  std::unique_ptr<ADDRINFOW, AddressListDeleter> list(raw);
  for (const ADDRINFOW* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
    IpAddress address;
    if (entry->ai_family == AF_INET) {
      std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, 4);
    } else if (entry->ai_family == AF_INET6) {
      address.family = IpAddress::Family::kIpv6;
      std::memcpy(address.bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr,
                  16);
    } else {
      continue;
    }
    addresses.push_back(address);
  }
  return kErrorSuccess;
}

Win32Error system::localHostName(std::string& name) {
  wchar_t buffer[256] = {};
  if (GetHostNameW(buffer, 256) != 0) return static_cast<Win32Error>(WSAGetLastError());
  name = narrow(buffer);
  return kErrorSuccess;
}

Win32Error system::lastSocketError() noexcept { return static_cast<Win32Error>(WSAGetLastError()); }

void system::clearSocketError() noexcept { WSASetLastError(0); }

}  // namespace platform
