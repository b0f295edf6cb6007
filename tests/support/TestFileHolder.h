// A file held open by another process, for tests of locked files.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"

namespace OrnTest {

using Rtl::String;

// Starts a child of the test binary that opens the file for reading and
// writing without sharing, and keeps it open until this object goes.
class FileHeldByChild {
 public:
  explicit FileHeldByChild(const String& path);
  FileHeldByChild(const FileHeldByChild&) = delete;
  FileHeldByChild& operator=(const FileHeldByChild&) = delete;
  ~FileHeldByChild();

 private:
  Rtl::UniqueHandle FRelease;
  Rtl::UniqueProcessInfo FChild;
};

}  // namespace OrnTest
