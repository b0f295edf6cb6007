// One time stamp of a file as a local date and time.
#pragma once

#include "runtime/Types.h"
#include "runtime/errors/TypeInfo.h"
#include "runtime/system/DateTime.h"

namespace Orn {

using Rtl::String;

enum class TFileTimeStampType : int { ftstTimeStamp = 0, ftstCreationDateTime = 1, ftstLastAccessDateTime = 2 };
const Rtl::TTypeInfo* TypeInfoOf(TFileTimeStampType);

// The last write, creation or last access time of the file (links followed),
// as a local date and time. When the stamps cannot be read, raises
// EExtraInfoException with the system's message, CR LF, CR LF, "File: " and
// the path, and the file-existence report as its ExtraInfo. A kind outside
// the enumeration raises through ReportUnexpectedEnum.
Rtl::TDateTime GetFileTimeStamp(const String& path, TFileTimeStampType kind);

}  // namespace Orn
