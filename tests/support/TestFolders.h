// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Types.h"
#include "support/TestHangGuard.h"

namespace OrnTest {

using Rtl::String;

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // The folder's DOS path, with a trailing backslash.
  const String& Path() const noexcept { return FPath; }
  // Path() + name.
  String operator/(const String& name) const { return FPath + name; }

 private:
  String FPath;
};

// A fresh folder in the host's /tmp, reached from Windows through drive Z;
// removed with everything in it afterwards by the host's rm -rf, which
// removes links, never their targets.
class HostTempFolder {
 public:
  HostTempFolder();
  HostTempFolder(const HostTempFolder&) = delete;
  HostTempFolder& operator=(const HostTempFolder&) = delete;
  ~HostTempFolder();

  // Z:\tmp\<unique>\ and /tmp/<unique>/.
  String DosPath() const { return L"Z:\\tmp\\" + FName + L"\\"; }
  String NativePath() const { return L"/tmp/" + FName + L"/"; }

 private:
  String FName;
};

// The process's working folder, as GetCurrentDirectoryW gives it; raises
// EOSError when it cannot be read.
String CurrentFolder();

// Waits until the file exists (host programs write without telling us);
// false when it did not appear within timeoutMs.
bool WaitForFile(const String& path, unsigned timeoutMs = kHangGuardMs);

// Creates folders below base until the path passes 260 characters; answers
// the deepest one, with a trailing backslash.
String MakeLongFolder(const String& base);

// Writes bytes to a file (created or truncated); raises EOSError on failure.
void WriteFileBytes(const String& path, std::string_view bytes);
// Reads a whole file's bytes; raises EOSError on failure.
std::string ReadFileBytes(const String& path);
// Puts the file's last-write time far in the past (2001), so that any write
// shows; raises EOSError.
void MakeFileOld(const String& path);
// The file's last-write time in 100 ns units; raises EOSError.
std::uint64_t LastWriteTime(const String& path);

// Removes a folder tree; paths of any length.
void RemoveTree(const String& path) noexcept;

}  // namespace OrnTest
