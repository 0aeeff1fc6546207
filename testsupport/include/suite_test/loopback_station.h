// A UDP socket on 127.0.0.1, at a port the system picks, standing in for a station that
// receives datagrams. Nothing it does reaches beyond loopback.
#pragma once

#include <cstdint>
#include <vector>

namespace suite_test {

class LoopbackStation {
 public:
  LoopbackStation();
  ~LoopbackStation();
  LoopbackStation(const LoopbackStation&) = delete;
  LoopbackStation& operator=(const LoopbackStation&) = delete;

  // Whether the socket is bound; port() is 0 otherwise.
  bool listening() const { return port_ != 0; }
  std::uint16_t port() const { return port_; }

  // The next datagram; waits up to ten seconds, so a lost one fails rather than hangs.
  // Empty when none came.
  std::vector<std::uint8_t> receive();

 private:
  std::intptr_t socket_ = -1;  // the system's socket
  std::uint16_t port_ = 0;
};

}  // namespace suite_test
