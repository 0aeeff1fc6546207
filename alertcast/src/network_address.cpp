#include "network_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace alertcast {

namespace {

std::optional<std::uint16_t> parsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

std::optional<Endpoint> parseLiteral(const std::string& host) {
  Endpoint endpoint;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    endpoint.family = Endpoint::Family::IPv4;
    std::memcpy(endpoint.address.data(), &v4, 4);
    return endpoint;
  }
  std::string inner = host;
  if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']') {
    inner = inner.substr(1, inner.size() - 2);
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, inner.c_str(), &v6) == 1) {
    endpoint.family = Endpoint::Family::IPv6;
    std::memcpy(endpoint.address.data(), &v6, 16);
    return endpoint;
  }
  return std::nullopt;
}

struct AddrinfoDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Looks a host name up with the system's resolver, preferring an IPv4 address.
std::optional<Endpoint> lookUpName(const std::string& host, int family) {
  if (host.empty()) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* raw = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &raw) != 0 || raw == nullptr) {
    return std::nullopt;
  }
  std::unique_ptr<addrinfo, AddrinfoDeleter> list(raw);
  std::optional<Endpoint> v6;
  for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
    Endpoint endpoint;
    if (entry->ai_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      std::memcpy(endpoint.address.data(), &in->sin_addr, 4);
      return endpoint;
    }
    if (entry->ai_family == AF_INET6 && !v6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
      endpoint.family = Endpoint::Family::IPv6;
      std::memcpy(endpoint.address.data(), &in6->sin6_addr, 16);
      v6 = endpoint;
    }
  }
  return v6;
}

// An IP address or host name; literals never reach the resolver.
std::optional<Endpoint> resolveHost(const std::string& host, int family) {
  if (std::optional<Endpoint> literal = parseLiteral(host)) return literal;
  return lookUpName(host, family);
}

Ipv4Address ipv4Of(const Endpoint& endpoint) {
  return {endpoint.address[0], endpoint.address[1], endpoint.address[2], endpoint.address[3]};
}

}  // namespace

std::optional<HostAndPort> splitUdpAddress(std::string_view text) {
  std::string_view host;
  std::string_view port;
  if (const std::size_t slash = text.rfind('/'); slash != std::string_view::npos) {
    host = text.substr(0, slash);
    port = text.substr(slash + 1);
  } else if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
      return std::nullopt;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  const std::optional<std::uint16_t> number = parsePort(port);
  if (host.empty() || !number) return std::nullopt;
  return HostAndPort{std::string(host), *number};
}

std::optional<Endpoint> resolveDestination(const char* text) {
  if (std::optional<HostAndPort> udp = splitUdpAddress(text)) {
    if (std::optional<Endpoint> endpoint = resolveHost(udp->host, AF_UNSPEC)) {
      endpoint->port = udp->port;
      return endpoint;
    }
  }
  std::optional<Endpoint> endpoint = resolveHost(text, AF_UNSPEC);
  if (endpoint) endpoint->port = kTrapPort;
  return endpoint;
}

std::optional<Ipv4Address> resolveIpv4Address(const char* text) {
  std::optional<Endpoint> endpoint = resolveHost(text, AF_INET);
  if (!endpoint || endpoint->family != Endpoint::Family::IPv4) return std::nullopt;
  return ipv4Of(*endpoint);
}

Ipv4Address localHostAddress() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {0, 0, 0, 0};
  return resolveIpv4Address(name).value_or(Ipv4Address{0, 0, 0, 0});
}

}  // namespace alertcast
