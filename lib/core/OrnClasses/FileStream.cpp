#include "core/OrnClasses/FileStream.h"

#include "core/OrnSysUtils/LongPath.h"

namespace Orn {

// The rights have no effect on Windows. The messages name the full path of
// the long form, as ExpandFileNameLong gives it.
TOrnFileStream::TOrnFileStream(const String& fileName, std::uint16_t mode, std::uint32_t /*rights*/)
    : TFileStream(Rtl::OpenOrCreateFile(LongFileName(fileName, false), mode), fileName) {}

}  // namespace Orn
