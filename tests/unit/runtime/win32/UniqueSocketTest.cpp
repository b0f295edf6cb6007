// The socket owner: it closes the socket it holds when it ends or takes
// another, and one given away stays open.
#include <gtest/gtest.h>

#include "runtime/win32/UniqueSocket.h"

namespace {

// Winsock for the life of one test.
class SocketOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { ::WSACleanup(); }

  static SOCKET NewSocket() { return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }

  // Whether Winsock still knows the socket.
  static bool IsOpen(SOCKET socket) {
    int type = 0;
    int size = sizeof type;
    return ::getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0;
  }
};

TEST_F(SocketOwner, ClosesItsSocketWhenItEnds) {
  SOCKET raw = INVALID_SOCKET;
  {
    const Rtl::UniqueSocket owner(NewSocket());
    ASSERT_TRUE(owner);
    raw = owner.get();
    EXPECT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));
  EXPECT_EQ(::WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(SocketOwner, ClosesTheOldSocketWhenItTakesAnother) {
  Rtl::UniqueSocket owner(NewSocket());
  const SOCKET first = owner.get();
  owner.reset(NewSocket());
  EXPECT_FALSE(IsOpen(first));
  EXPECT_TRUE(IsOpen(owner.get()));
}

TEST_F(SocketOwner, ASocketGivenAwayStaysOpenAndTheOwnerIsEmpty) {
  Rtl::UniqueSocket owner(NewSocket());
  const Rtl::UniqueSocket taker(owner.release());
  EXPECT_FALSE(owner);
  EXPECT_TRUE(IsOpen(taker.get()));
}

TEST_F(SocketOwner, StartsEmpty) {
  const Rtl::UniqueSocket owner;
  EXPECT_FALSE(owner);
  EXPECT_EQ(owner.get(), INVALID_SOCKET);
}

}  // namespace
