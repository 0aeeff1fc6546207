// LoopbackStation on Windows Sockets, which the station starts for its own lifetime.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <winsock2.h>
#include <ws2tcpip.h>

#include "suite_test/loopback_station.h"

namespace suite_test {

LoopbackStation::LoopbackStation() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) {
    WSACleanup();  // the start is matched here; the destructor matches it only with a socket
    return;
  }
  socket_ = static_cast<std::intptr_t>(s);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

LoopbackStation::~LoopbackStation() {
  if (socket_ == -1) return;
  closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
}

std::vector<std::uint8_t> LoopbackStation::receive() {
  if (!listening()) return {};
  const SOCKET s = static_cast<SOCKET>(socket_);
  WSAPOLLFD p{s, POLLRDNORM, 0};
  if (WSAPoll(&p, 1, 10000) != 1) return {};
  std::vector<std::uint8_t> buffer(65536);
  const int n = recv(s, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

}  // namespace suite_test
