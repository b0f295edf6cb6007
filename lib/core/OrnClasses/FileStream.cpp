#include "core/OrnClasses/FileStream.h"

#include "core/OrnSysUtils/LongPath.h"

namespace Orn {

namespace {

Rtl::UniqueHandle OpenOrCreateLong(const String& fileName, std::uint16_t mode, std::uint32_t rights) {
  if ((mode & Rtl::fmCreate) == Rtl::fmCreate) {
    std::uint16_t createMode = mode & 0xFF;
    if (createMode == 0xFF) createMode = Rtl::fmShareExclusive;
    Rtl::UniqueHandle handle = FileCreateLong(fileName, createMode, rights);
    if (!handle) {
      const DWORD error = ::GetLastError();
      throw Rtl::MakeFileCreateError(ExpandFileNameLong(fileName), error);
    }
    return handle;
  }
  Rtl::UniqueHandle handle = FileOpenLong(fileName, mode);
  if (!handle) {
    const DWORD error = ::GetLastError();
    throw Rtl::MakeFileOpenError(ExpandFileNameLong(fileName), error);
  }
  return handle;
}

}  // namespace

TOrnFileStream::TOrnFileStream(const String& fileName, std::uint16_t mode, std::uint32_t rights)
    : TFileStream(OpenOrCreateLong(fileName, mode, rights), fileName) {}

}  // namespace Orn
