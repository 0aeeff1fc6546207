// Windows only: the system's own Windows Sockets numbers pass through unchanged, and a
// session's clean-up is matched to its start.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <winsock2.h>

#include <gtest/gtest.h>

#include "platform/network.h"

namespace platform {
namespace {

TEST(SocketErrorWin32Test, SystemNumbersPassThrough) {
  for (int code : {WSAEADDRINUSE, WSAEMFILE, WSAENOBUFS, WSAEAFNOSUPPORT}) {
    WSASetLastError(code);
    EXPECT_EQ(lastSocketError(), static_cast<Win32Error>(code));
  }
  clearSocketError();
  EXPECT_EQ(WSAGetLastError(), 0);
}

TEST(NetworkSessionWin32Test, SocketsWorkOnlyWhileASessionLives) {
  {
    NetworkSession session;
    ASSERT_EQ(session.status(), kErrorSuccess);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(s, INVALID_SOCKET);
    if (s != INVALID_SOCKET) closesocket(s);
  }
  // Every start was cleaned up: the sockets are not started any more.
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(NetworkSessionWin32Test, ASessionLeftToTheProcessExitKeepsTheSocketsStarted) {
  { NetworkSession session(NetworkShutdown::byProcessExit); }
  const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  EXPECT_NE(s, INVALID_SOCKET) << "sockets still started after the session ended";
  if (s != INVALID_SOCKET) closesocket(s);
  WSACleanup();
}

}  // namespace
}  // namespace platform
