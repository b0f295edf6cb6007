#include "core/OrnSysUtils/Patching.h"

#include <cstring>
#include <exception>
#include <limits>

#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

namespace {

struct TJumpCode {
  std::array<std::uint8_t, cMaxPatchBytes> Bytes{};
  std::size_t Count = 0;
};

// A relative jump (E9 rel32) when the replacement is within reach; on x86_64
// otherwise an absolute jump through the address stored right after it
// (FF 25 00000000 <64-bit address>), which needs no register.
TJumpCode JumpCode(const void* routine, const void* replacement) {
  TJumpCode code;
  const auto from = reinterpret_cast<std::uintptr_t>(routine) + 5;
  const auto to = reinterpret_cast<std::uintptr_t>(replacement);
  const auto displacement = static_cast<std::int64_t>(to - from);
  if (sizeof(void*) == 4 || (displacement >= std::numeric_limits<std::int32_t>::min() &&
                             displacement <= std::numeric_limits<std::int32_t>::max())) {
    const auto relative = static_cast<std::uint32_t>(to - from);
    code.Bytes[0] = 0xE9;
    std::memcpy(&code.Bytes[1], &relative, 4);
    code.Count = 5;
  } else {
    const std::uint64_t absolute = to;
    code.Bytes[0] = 0xFF;
    code.Bytes[1] = 0x25;  // the four zero bytes after it: the address follows at once
    std::memcpy(&code.Bytes[6], &absolute, 8);
    code.Count = 14;
  }
  return code;
}

// The routine an import stub (FF 25 disp32) jumps to, or null for anything
// else. The pointer's location is RIP-relative on x86_64 (from the end of
// the six-byte instruction) and absolute on i686.
void* ImportStubTarget(const std::uint8_t* stub) {
  if (stub[0] != 0xFF || stub[1] != 0x25) return nullptr;
  std::int32_t displacement;
  std::memcpy(&displacement, stub + 2, 4);
#if defined(_WIN64)
  const std::uint8_t* slot = stub + 6 + displacement;
#else
  const auto* slot =
      reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(displacement)));
#endif
  void* target;
  std::memcpy(&target, slot, sizeof target);
  return target;
}

// Makes bytes writable for its life and gives them their old protection back.
class TWritableCode {
 public:
  TWritableCode(void* address, std::size_t count) : FAddress(address), FCount(count) {
    if (!::VirtualProtect(address, count, PAGE_EXECUTE_READWRITE, &FOldProtection)) Rtl::RaiseLastOSError();
  }
  TWritableCode(const TWritableCode&) = delete;
  TWritableCode& operator=(const TWritableCode&) = delete;
  ~TWritableCode() noexcept(false) {
    DWORD ignored;
    const BOOL restored = ::VirtualProtect(FAddress, FCount, FOldProtection, &ignored);
    const DWORD error = ::GetLastError();
    ::FlushInstructionCache(::GetCurrentProcess(), FAddress, FCount);
    if (!restored && std::uncaught_exceptions() == 0) Rtl::RaiseLastOSError(error);
  }

 private:
  void* FAddress;
  std::size_t FCount;
  DWORD FOldProtection = 0;
};

// The routine itself, or the one its import stub jumps to. The bytes are
// made writable before they are read, so a bad address raises instead of faulting.
void* RoutineToPatch(void* routine) {
  TWritableCode start(routine, 6);
  void* target = ImportStubTarget(static_cast<const std::uint8_t*>(routine));
  return target ? target : routine;
}

bool RunsInsideTheProgram() {
  HMODULE module = nullptr;
  // The module's handle is its base address; nothing to release.
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&RunsInsideTheProgram), &module))
    return true;
  return module == ::GetModuleHandleW(nullptr);
}

}  // namespace

bool HookFunction(void* routine, void* replacement) {
  if (!RunsInsideTheProgram())
    throw EOrnInternalError(L"Internal Error: HookFunction() is not available from an external library.");
  const TJumpCode code = JumpCode(routine, replacement);
  SIZE_T written = 0;
  const bool ok = ::WriteProcessMemory(::GetCurrentProcess(), routine, code.Bytes.data(), code.Count, &written) &&
                  written == code.Count;
  ::FlushInstructionCache(::GetCurrentProcess(), routine, code.Count);
  return ok;
}

void RedirectFunction(void* routine, void* replacement, TRedirectRecord* record) {
  if (record && record->Address) return;
  routine = RoutineToPatch(routine);
  const TJumpCode code = JumpCode(routine, replacement);
  TWritableCode writable(routine, code.Count);
  if (record) {
    std::memcpy(record->Saved.data(), routine, code.Count);
    record->Count = code.Count;
    record->Address = routine;
  }
  std::memcpy(routine, code.Bytes.data(), code.Count);
}

void RestoreFunction(TRedirectRecord& record) {
  if (!record.Address) return;
  {
    TWritableCode writable(record.Address, record.Count);
    std::memcpy(record.Address, record.Saved.data(), record.Count);
  }
  record = TRedirectRecord{};
}

}  // namespace Orn
