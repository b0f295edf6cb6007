// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

#include "runtime/Types.h"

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

// Writes bytes to a file (created or truncated); raises EOSError on failure.
void WriteFileBytes(const String& path, std::string_view bytes);
// Reads a whole file's bytes; raises EOSError on failure.
std::string ReadFileBytes(const String& path);
// Removes a folder tree; paths of any length.
void RemoveTree(const String& path) noexcept;

}  // namespace OrnTest
