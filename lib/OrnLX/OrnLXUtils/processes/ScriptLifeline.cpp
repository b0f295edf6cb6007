#include "OrnLX/OrnLXUtils/processes/ScriptLifeline.h"

#include <ws2tcpip.h>

namespace Orn {

namespace {

// Started once and kept for the life of the process, as the libraries bound
// on first use stay loaded.
bool WinsockStarted() {
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

Rtl::UniqueSocket NewStreamSocket() {
  Rtl::UniqueSocket socket(::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0));
  // No Windows program started meanwhile may inherit either end.
  if (socket && !::SetHandleInformation(reinterpret_cast<HANDLE>(socket.get()), HANDLE_FLAG_INHERIT, 0))
    socket.reset();
  return socket;
}

// Where the loopback drops packets, a blocking connect waits for the
// system's TCP timeout (about 75 s on macOS); a pair on a working loopback
// connects at once.
constexpr long kConnectLimitMs = 1000;

// Set once no pair could be made: the next script would only wait again.
bool gLoopbackUnusable = false;

// Connects within kConnectLimitMs; leaves the socket blocking again.
bool ConnectWithinLimit(SOCKET socket, const sockaddr_in& address) {
  u_long nonBlocking = 1;
  if (::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) return false;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (::WSAGetLastError() != WSAEWOULDBLOCK) return false;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval limit{0, kConnectLimitMs * 1000};
    if (::select(0, nullptr, &writable, &failed, &limit) != 1 || !FD_ISSET(socket, &writable)) return false;
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 || error != 0)
      return false;
  }
  u_long blocking = 0;
  return ::ioctlsocket(socket, FIONBIO, &blocking) == 0;
}

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) noexcept {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

TScriptLifeline::TScriptLifeline(Rtl::UniqueSocket runnerEnd, Rtl::UniqueSocket shellEnd) noexcept
    : FRunnerEnd(std::move(runnerEnd)), FShellEnd(std::move(shellEnd)) {}

std::unique_ptr<TScriptLifeline> TScriptLifeline::TryMake() {
  if (gLoopbackUnusable || !WinsockStarted()) return nullptr;
  Rtl::UniqueSocket listener = NewStreamSocket();
  if (!listener) return nullptr;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      ::listen(listener.get(), 1) != 0) {
    gLoopbackUnusable = true;
    return nullptr;
  }
  Rtl::UniqueSocket shellEnd = NewStreamSocket();
  if (!shellEnd) return nullptr;
  if (!ConnectWithinLimit(shellEnd.get(), address)) {
    gLoopbackUnusable = true;
    return nullptr;
  }
  sockaddr_in peer{};
  int peerSize = sizeof peer;
  Rtl::UniqueSocket runnerEnd(::accept(listener.get(), reinterpret_cast<sockaddr*>(&peer), &peerSize));
  if (!runnerEnd || !::SetHandleInformation(reinterpret_cast<HANDLE>(runnerEnd.get()), HANDLE_FLAG_INHERIT, 0))
    return nullptr;
  // Another local program may have connected first: the pair must be ours.
  sockaddr_in own{};
  int ownSize = sizeof own;
  if (::getsockname(shellEnd.get(), reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 || !SameAddress(own, peer))
    return nullptr;
  return std::unique_ptr<TScriptLifeline>(new TScriptLifeline(std::move(runnerEnd), std::move(shellEnd)));
}

bool TScriptLifeline::WaitForEnd(DWORD ms) {
  if (FEnded) return true;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(FRunnerEnd.get(), &readable);
  timeval timeout{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
  const int ready = ::select(0, &readable, nullptr, nullptr, &timeout);
  if (ready == SOCKET_ERROR) {
    // Nothing can tell the shell's end any more: count it as ended, and the
    // runner looks at the script's files.
    FEnded = true;
  } else if (ready > 0) {
    Drain();
  }
  return FEnded;
}

void TScriptLifeline::Drain() {
  char buffer[512];
  const int count = ::recv(FRunnerEnd.get(), buffer, sizeof buffer, 0);
  if (count <= 0)
    FEnded = true;
  else
    FReceived.append(buffer, static_cast<std::size_t>(count));
}

}  // namespace Orn
