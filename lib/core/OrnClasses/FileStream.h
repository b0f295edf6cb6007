// The file stream whose constructors go through the long-path primitives, so
// that files beyond the classic path length open like any other.
#pragma once

#include <cstdint>

#include "runtime/Types.h"
#include "runtime/streams/HandleStream.h"

namespace Orn {

using Rtl::String;

class TOrnFileStream : public Rtl::TFileStream {
 public:
  // Mode is the open mode of FileOpenLong; a high byte of 0xFF (fmCreate)
  // asks for a new file instead, created or truncated with the low byte as
  // the create mode of FileCreateLong (0xFF meaning share nothing). Failures
  // raise EFCreateError "Cannot create file \"%s\". %s" or EFOpenError
  // "Cannot open file \"%s\". %s" with the expanded long form of the path and
  // the system's text; FileName is the path as given.
  TOrnFileStream(const String& fileName, std::uint16_t mode) : TOrnFileStream(fileName, mode, 0) {}
  TOrnFileStream(const String& fileName, std::uint16_t mode, std::uint32_t rights);
};

}  // namespace Orn
