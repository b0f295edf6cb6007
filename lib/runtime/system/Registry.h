// The class library's registry class: a thin wrapper of the Windows registry
// functions that keeps one open key, its path and the last error code.
#pragma once

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

RTL_EXCEPTION_CLASS(ERegistryException, Exception);

// For tests: while one lives, TRegistry::ReadString calls betweenSizeAndRead
// after it learnt a text value's size and before it reads the value.
class TScopedRegistryReadPauseForTesting : public Rtl::TScopedOverride<void (*)()> {
 public:
  using TPause = void (*)();
  explicit TScopedRegistryReadPauseForTesting(TPause betweenSizeAndRead) noexcept;
};

class TRegistry {
 public:
  // HKEY_CURRENT_USER with KEY_ALL_ACCESS, as the class library starts.
  TRegistry() noexcept = default;
  explicit TRegistry(REGSAM access) noexcept : FAccess(access) {}
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  ~TRegistry() = default;

  HKEY RootKey() const noexcept { return FRootKey; }
  // Closes the open key.
  void SetRootKey(HKEY root) noexcept;
  REGSAM Access() const noexcept { return FAccess; }
  void SetAccess(REGSAM access) noexcept { FAccess = access; }

  HKEY CurrentKey() const noexcept { return FCurrentKey.get(); }
  // Path of the open key below the root, without a leading backslash.
  const String& CurrentPath() const noexcept { return FCurrentPath; }

  // A key beginning with a backslash is opened from the root key, any other
  // from the open key. False when the key cannot be opened (see LastError).
  bool OpenKey(const String& key, bool canCreate);
  bool OpenKeyReadOnly(const String& key);
  void CloseKey() noexcept;

  bool KeyExists(const String& key);
  bool ValueExists(const String& name);

  // A missing value reads as an empty text; other kinds raise
  // "Invalid data type for '%s'". A value that grows while it is read is
  // read again, whole.
  String ReadString(const String& name);
  // Missing: "Failed to get data for '%s'"; not REG_DWORD: "Invalid data type for '%s'".
  int ReadInteger(const String& name);
  bool ReadBool(const String& name) { return ReadInteger(name) != 0; }
  // An 8-byte REG_BINARY double.
  double ReadFloat(const String& name);

  // Failures raise "Failed to set data for '%s'".
  void WriteString(const String& name, const String& value);
  void WriteInteger(const String& name, int value);
  void WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }
  void WriteFloat(const String& name, double value);

  // The code the last registry call returned, and the system's text for it.
  LONG LastError() const noexcept { return FLastError; }
  String LastErrorMsg() const { return SysErrorMessage(static_cast<DWORD>(FLastError)); }

 private:
  struct ValueInfo {
    DWORD type = REG_NONE;
    DWORD size = 0;
  };

  LONG CheckResult(LONG result) noexcept { return FLastError = result; }
  bool IsRelative(const String& key) const noexcept { return key.empty() || key.front() != L'\\'; }
  HKEY BaseKey(bool relative) const noexcept;
  bool QueryValue(const String& name, ValueInfo& info);
  // Answers the byte count read.
  DWORD ReadData(const String& name, void* buffer, DWORD size);
  // The text's bytes, with room for one more character; sizeHint is where the buffer starts.
  String ReadTextData(const String& name, DWORD sizeHint, DWORD& got);
  // A value of fixed size and kind: missing "Failed to get data", other kind or size "Invalid data type".
  template <typename T>
  T ReadFixed(const String& name, DWORD type);
  void WriteData(const String& name, DWORD type, const void* data, DWORD size);

  HKEY FRootKey = HKEY_CURRENT_USER;
  REGSAM FAccess = KEY_ALL_ACCESS;
  UniqueRegKey FCurrentKey;
  String FCurrentPath;
  LONG FLastError = ERROR_SUCCESS;
};

}  // namespace Rtl
