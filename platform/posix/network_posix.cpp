// Network services on POSIX: sockets need no start-up; names go through getaddrinfo and
// errno is told in Windows Sockets numbers.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "posix_support.h"
#include "platform/network.h"
#include "system.h"

namespace platform {
namespace {

// Each listed errno gets its Windows Sockets number, and EACCES and EPERM share one, as do EMFILE
// and ENFILE; 0 gives kErrorSuccess, so an errno cleared by clearSocketError reads as no error.
Win32Error socketErrorFromErrno(int err) noexcept {
  switch (err) {
    case 0: return kErrorSuccess;
    case EINTR: return kWsaeInterrupted;
    case EACCES:
    case EPERM: return kWsaeAccessDenied;
    case EINVAL: return kWsaeInvalidArgument;
    case EMFILE:
    case ENFILE: return kWsaeTooManySockets;
    case EAGAIN: return kWsaeWouldBlock;
    case EMSGSIZE: return kWsaeMessageSize;
    case EPROTONOSUPPORT: return kWsaeProtocolNotSupported;
    case EAFNOSUPPORT: return kWsaeFamilyNotSupported;
    case EADDRINUSE: return kWsaeAddressInUse;
    case EADDRNOTAVAIL: return kWsaeAddressNotAvailable;
    case ENETDOWN: return kWsaeNetworkDown;
    case ENETUNREACH: return kWsaeNetworkUnreachable;
    case ECONNRESET: return kWsaeConnectionReset;
    case ENOBUFS: return kWsaeNoBufferSpace;
    case ECONNREFUSED: return kWsaeConnectionRefused;
    case EHOSTUNREACH: return kWsaeHostUnreachable;
    default: return errorFromErrno(err);  // ENOMEM and the rest: the general numbers
  }
}

// `status` is getaddrinfo's result and `err` the errno saved right after it; `err` is looked at
// only for EAI_SYSTEM, where ENOMEM alone is told apart. Any status not listed, and any other
// system failure, is kWsaNoRecovery.
Win32Error lookupError(int status, int err) noexcept {
  switch (status) {
    case EAI_NONAME: return kWsaHostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA: return kWsaNoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return kWsaNoData;
#endif
    case EAI_AGAIN: return kWsaTryAgain;
    case EAI_MEMORY: return kErrorNotEnoughMemory;
    case EAI_SYSTEM:
      if (err == ENOMEM) return kErrorNotEnoughMemory;
      return kWsaNoRecovery;
    default: return kWsaNoRecovery;
  }
}

// Lets the unique_ptr hand getaddrinfo's list back to freeaddrinfo on every return.
struct AddressListDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

Win32Error system::startSockets() { return kErrorSuccess; }  // nothing to start

void system::stopSockets() noexcept {}

// Appends to `addresses` without clearing it; entries of families other than IPv4 and IPv6 are
// skipped, so success may add nothing.
Win32Error system::resolveHostName(const std::string& name, bool ipv4Only,
                                   std::vector<IpAddress>& addresses) {
  addrinfo hints{};
  hints.ai_family = ipv4Only ? AF_INET : AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;  // one entry an address, not one a socket type
  addrinfo* raw = nullptr;
  // Cleared first so that a stale errno is not read as the cause of an EAI_SYSTEM failure.
  errno = 0;
  const int status = getaddrinfo(name.c_str(), nullptr, &hints, &raw);
  if (status != 0) return lookupError(status, errno);
  std::unique_ptr<addrinfo, AddressListDeleter> list(raw);
  for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
    IpAddress address;
    // An IPv4 entry keeps IpAddress's default family; only its first 4 bytes are filled.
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
  // Zero-filled and passed one byte short, so the last byte stays NUL even if a cut-off name comes
  // back without its terminator.
  char buffer[256] = {};  // HOST_NAME_MAX is 64; room for any system's longer names
  if (gethostname(buffer, sizeof buffer - 1) != 0) return socketErrorFromErrno(errno);
  name = buffer;
  return kErrorSuccess;
}

Win32Error system::lastSocketError() noexcept { return socketErrorFromErrno(errno); }

// After this, lastSocketError returns kErrorSuccess until a socket call sets errno again.
void system::clearSocketError() noexcept { errno = 0; }

}  // namespace platform
