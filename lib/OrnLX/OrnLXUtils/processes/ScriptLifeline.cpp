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

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) noexcept {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace

TScriptLifeline::TScriptLifeline(Rtl::UniqueSocket runnerEnd, Rtl::UniqueSocket shellEnd) noexcept
    : FRunnerEnd(std::move(runnerEnd)), FShellEnd(std::move(shellEnd)) {}

std::unique_ptr<TScriptLifeline> TScriptLifeline::TryMake() {
  if (!WinsockStarted()) return nullptr;
  Rtl::UniqueSocket listener = NewStreamSocket();
  if (!listener) return nullptr;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      ::listen(listener.get(), 1) != 0)
    return nullptr;
  Rtl::UniqueSocket shellEnd = NewStreamSocket();
  if (!shellEnd || ::connect(shellEnd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return nullptr;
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
