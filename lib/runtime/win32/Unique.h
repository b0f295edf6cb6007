// Owners for Windows handles: one move-only template, parameterised by traits
// that say how a value is closed and which values mean "nothing".
#pragma once

#include <utility>

#include "WinApi.h"

namespace Rtl {

template <typename Traits>
class UniqueOwner {
 public:
  using Value = typename Traits::Value;

  UniqueOwner() noexcept = default;
  explicit UniqueOwner(Value value) noexcept : FValue(value) {}
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;
  UniqueOwner(UniqueOwner&& other) noexcept : FValue(other.release()) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueOwner() { reset(); }

  Value get() const noexcept { return FValue; }
  bool valid() const noexcept { return Traits::IsValid(FValue); }
  explicit operator bool() const noexcept { return valid(); }

  Value release() noexcept { return std::exchange(FValue, Traits::Invalid()); }

  // Closing keeps the thread's last error: callers read it after cleanup.
  void reset(Value value = Traits::Invalid()) noexcept {
    Value old = std::exchange(FValue, value);
    if (Traits::IsValid(old)) {
      DWORD lastError = GetLastError();
      Traits::Close(old);
      SetLastError(lastError);
    }
  }

  // For out-parameters: closes what is held and hands out the slot.
  Value* put() noexcept {
    reset();
    return &FValue;
  }

 private:
  Value FValue = Traits::Invalid();
};

struct HandleTraits {
  using Value = HANDLE;
  static Value Invalid() noexcept { return nullptr; }
  // Both NULL and INVALID_HANDLE_VALUE mean "no handle".
  static bool IsValid(Value v) noexcept { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) noexcept { ::CloseHandle(v); }
};

struct FindHandleTraits {
  using Value = HANDLE;
  static Value Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Value v) noexcept { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) noexcept { ::FindClose(v); }
};

struct ChangeNotificationTraits {
  using Value = HANDLE;
  static Value Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Value v) noexcept { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) noexcept { ::FindCloseChangeNotification(v); }
};

struct RegKeyTraits {
  using Value = HKEY;
  static Value Invalid() noexcept { return nullptr; }
  // Predefined root keys are never closed.
  static bool IsValid(Value v) noexcept {
    auto raw = reinterpret_cast<ULONG_PTR>(v);
    return v != nullptr && !(raw >= reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) &&
                             raw <= reinterpret_cast<ULONG_PTR>(HKEY_CURRENT_CONFIG) + 2);
  }
  static void Close(Value v) noexcept { ::RegCloseKey(v); }
};

struct ModuleTraits {
  using Value = HMODULE;
  static Value Invalid() noexcept { return nullptr; }
  static bool IsValid(Value v) noexcept { return v != nullptr; }
  static void Close(Value v) noexcept { ::FreeLibrary(v); }
};

struct EventSourceTraits {
  using Value = HANDLE;
  static Value Invalid() noexcept { return nullptr; }
  static bool IsValid(Value v) noexcept { return v != nullptr; }
  static void Close(Value v) noexcept { ::DeregisterEventSource(v); }
};

// The block that GetEnvironmentStringsW hands out.
struct EnvironmentStringsTraits {
  using Value = wchar_t*;
  static Value Invalid() noexcept { return nullptr; }
  static bool IsValid(Value v) noexcept { return v != nullptr; }
  static void Close(Value v) noexcept { ::FreeEnvironmentStringsW(v); }
};

using UniqueHandle = UniqueOwner<HandleTraits>;
using UniqueFindHandle = UniqueOwner<FindHandleTraits>;
using UniqueChangeNotification = UniqueOwner<ChangeNotificationTraits>;
using UniqueRegKey = UniqueOwner<RegKeyTraits>;
using UniqueModule = UniqueOwner<ModuleTraits>;
using UniqueEventSource = UniqueOwner<EventSourceTraits>;
using UniqueEnvironmentStrings = UniqueOwner<EnvironmentStringsTraits>;

// The two handles that CreateProcess hands back.
struct UniqueProcessInfo {
  UniqueHandle Process;
  UniqueHandle Thread;
  DWORD ProcessId = 0;
  DWORD ThreadId = 0;

  // Takes ownership of both handles of a filled PROCESS_INFORMATION.
  static UniqueProcessInfo Adopt(const PROCESS_INFORMATION& pi) noexcept {
    UniqueProcessInfo result;
    result.Process.reset(pi.hProcess);
    result.Thread.reset(pi.hThread);
    result.ProcessId = pi.dwProcessId;
    result.ThreadId = pi.dwThreadId;
    return result;
  }
};

// Memory reserved with VirtualAlloc, released whole.
struct VirtualMemoryTraits {
  using Value = void*;
  static Value Invalid() noexcept { return nullptr; }
  static bool IsValid(Value v) noexcept { return v != nullptr; }
  static void Close(Value v) noexcept { ::VirtualFree(v, 0, MEM_RELEASE); }
};

using UniqueVirtualMemory = UniqueOwner<VirtualMemoryTraits>;

// A vectored exception handler's registration, removed with its owner.
struct VectoredHandlerTraits {
  using Value = void*;
  static Value Invalid() noexcept { return nullptr; }
  static bool IsValid(Value v) noexcept { return v != nullptr; }
  static void Close(Value v) noexcept { ::RemoveVectoredExceptionHandler(v); }
};
using UniqueVectoredHandler = UniqueOwner<VectoredHandlerTraits>;

}  // namespace Rtl
