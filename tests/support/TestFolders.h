// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// removed with everything in it afterwards, links included, by the host's
// rm -rf, which removes links, never their targets: a test that makes host
// links has nothing to clear itself.
class HostTempFolder {
 public:
  HostTempFolder();
  HostTempFolder(const HostTempFolder&) = delete;
  HostTempFolder& operator=(const HostTempFolder&) = delete;
  ~HostTempFolder();

  // Z:\tmp\<unique>\ and /tmp/<unique>/.
  String DosPath() const { return L"Z:\\tmp\\" + FName + L"\\"; }
  String NativePath() const { return L"/tmp/" + FName + L"/"; }
  // As TempFolder's: DosPath() and DosPath() + name.
  String Path() const { return DosPath(); }
  String operator/(const String& name) const { return DosPath() + name; }

 private:
  String FName;
};

// The process's working folder, as GetCurrentDirectoryW gives it; raises
// EOSError when it cannot be read.
String CurrentFolder();

// Waits until the file exists (host programs write without telling us);
// false when it did not appear within timeoutMs.
bool WaitForFile(const String& path, unsigned timeoutMs = kHangGuardMs);

// The same for any file whose name matches the pattern (* and ?).
bool WaitForFileMatching(const String& pattern, unsigned timeoutMs = kHangGuardMs);

// Creates folders below base until the path passes longerThan characters
// (by default well past MAX_PATH); answers the deepest one, with a trailing
// backslash.
String MakeLongFolder(const String& base, std::size_t longerThan = 280);

// Whether anything (file, folder, link) answers to the path; paths of any length.
bool Exists(const String& path);
// Whether the path names a folder; paths of any length.
bool IsFolder(const String& path);
// Creates one folder; raises EOSError when it cannot (its parent missing, or
// the name taken).
void MakeFolder(const String& path);
// The pieces of text between separators; a piece after the last separator
// only when it is not empty, so "a\nb\n" and "a\nb" both give a and b.
std::vector<String> SplitLines(const String& text, const String& separator = L"\n");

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
