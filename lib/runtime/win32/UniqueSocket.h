// The owner of a Windows socket, beside the handle owners of Unique.h: its
// own header, so that only its users see Winsock.
#pragma once

#include "WinApi.h"

#include <winsock2.h>

#include "Unique.h"

namespace Rtl {

struct SocketTraits {
  using Value = SOCKET;
  static Value Invalid() noexcept { return INVALID_SOCKET; }
  static bool IsValid(Value v) noexcept { return v != INVALID_SOCKET; }
  static void Close(Value v) noexcept { ::closesocket(v); }
};

using UniqueSocket = UniqueOwner<SocketTraits>;

}  // namespace Rtl
