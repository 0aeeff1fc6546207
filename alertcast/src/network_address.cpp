/*
 * Turns address text into an Endpoint or an IPv4 agent address. A destination is first split as a
 * UDP address and its host resolved; failing that, the whole text is resolved and sent to port
 * 162. Each resolution tries IPv4 and then IPv6 literals before asking the system resolver. The
 * resolver is given the families the caller allows, and its first IPv4 answer is preferred over
 * any IPv6 one.
 */
#include "network_address.h"

#include <vector>

#include "platform/network.h"

namespace alertcast {

namespace {

std::optional<std::uint16_t> parsePort(std::string_view text) {
  // More than five characters can never be a valid port, and this also keeps the 32-bit
  // accumulator far from overflow. "65536" passes this check and is rejected below, as is "0".
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

Endpoint endpointOf(const platform::IpAddress& address) {
  Endpoint endpoint;
  endpoint.family =
      address.family == platform::IpAddress::Family::kIpv4 ? Endpoint::Family::IPv4 : Endpoint::Family::IPv6;
  endpoint.address = address.bytes;
  return endpoint;
}

std::optional<Endpoint> parseLiteral(const std::string& host) {
  if (std::optional<platform::IpAddress> v4 = platform::parseIpAddress(host);
      v4 && v4->family == platform::IpAddress::Family::kIpv4) {
    return endpointOf(*v4);
  }
  std::string inner = host;
  if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']') {
    inner = inner.substr(1, inner.size() - 2);
  }
  if (std::optional<platform::IpAddress> v6 = platform::parseIpAddress(inner);
      v6 && v6->family == platform::IpAddress::Family::kIpv6) {
    return endpointOf(*v6);
  }
  return std::nullopt;
}

// Looks a host name up with the system's resolver, preferring an IPv4 address.
std::optional<Endpoint> lookUpName(const std::string& host, platform::AddressFamilies families) {
  if (host.empty()) return std::nullopt;
  std::vector<platform::IpAddress> addresses;
  if (platform::lookUpHostName(host, families, addresses) != platform::kErrorSuccess) return std::nullopt;
  std::optional<Endpoint> v6;
  for (const platform::IpAddress& address : addresses) {
    // The first IPv4 answer returns at once. Otherwise the first IPv6 answer seen is kept, so a
    // name with only IPv6 addresses still resolves.
    if (address.family == platform::IpAddress::Family::kIpv4) return endpointOf(address);
    if (!v6) v6 = endpointOf(address);
  }
  return v6;
}

// An IP address or host name; literals never reach the resolver.
std::optional<Endpoint> resolveHost(const std::string& host, platform::AddressFamilies families) {
  if (std::optional<Endpoint> literal = parseLiteral(host)) return literal;
  return lookUpName(host, families);
}

Ipv4Address ipv4Of(const Endpoint& endpoint) {
  return {endpoint.address[0], endpoint.address[1], endpoint.address[2], endpoint.address[3]};
}

}  // namespace

std::optional<HostAndPort> splitUdpAddress(std::string_view text) {
  std::string_view host;
  std::string_view port;
  // The split is at the last slash, so "a/b/162" gives host "a/b" and port "162".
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
    // A second colon means a bare IPv6 address such as "::1". It is left unsplit here and later
    // read whole as a literal.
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
    // If the split host does not resolve, control falls through and the whole text is tried again
    // as a host bound for port 162.
    if (std::optional<Endpoint> endpoint = resolveHost(udp->host, platform::AddressFamilies::kAny)) {
      endpoint->port = udp->port;
      return endpoint;
    }
  }
  std::optional<Endpoint> endpoint = resolveHost(text, platform::AddressFamilies::kAny);
  if (endpoint) endpoint->port = kTrapPort;
  return endpoint;
}

std::optional<Ipv4Address> resolveIpv4Address(const char* text) {
  // Only IPv4 is requested from the resolver. The family check is still needed because
  // parseLiteral returns an IPv6 literal regardless of that request.
  std::optional<Endpoint> endpoint = resolveHost(text, platform::AddressFamilies::kIpv4Only);
  if (!endpoint || endpoint->family != Endpoint::Family::IPv4) return std::nullopt;
  return ipv4Of(*endpoint);
}

Ipv4Address localHostAddress() {
  std::string name;
  if (platform::localHostName(name) != platform::kErrorSuccess) return {0, 0, 0, 0};
  return resolveIpv4Address(name.c_str()).value_or(Ipv4Address{0, 0, 0, 0});
}

}  // namespace alertcast
