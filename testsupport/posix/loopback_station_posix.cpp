// LoopbackStation on POSIX sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "suite_test/loopback_station.h"

namespace suite_test {

LoopbackStation::LoopbackStation() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return;
  socket_ = fd;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is left at zero, so bind picks a free one and getsockname reads it back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    // port_ is set only when both bind and getsockname succeed.
    port_ = ntohs(address.sin_port);
  }
}

LoopbackStation::~LoopbackStation() {
  if (socket_ >= 0) close(static_cast<int>(socket_));
}

std::vector<std::uint8_t> LoopbackStation::receive() {
  if (!listening()) return {};
  pollfd p{static_cast<int>(socket_), POLLIN, 0};
  // Waits up to ten seconds. A timeout or a poll error returns an empty vector, and so does an
  // empty datagram.
  if (poll(&p, 1, 10000) != 1) return {};
  // 65536 bytes holds any UDP datagram, so none is cut short.
  std::vector<std::uint8_t> buffer(65536);
  const ssize_t n = recv(static_cast<int>(socket_), buffer.data(), buffer.size(), 0);
  // A failed recv (n < 0) also gives an empty result.
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

}  // namespace suite_test
