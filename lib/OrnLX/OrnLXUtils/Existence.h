// The existence checks that raise in internal or user wording, and the
// file-existence report that goes with such an error.
#pragma once

#include "OrnLX/OrnLXUtils/Errors.h"
#include "runtime/Types.h"
#include "runtime/errors/TypeInfo.h"

namespace Orn {

using Rtl::String;

// Wording of the existence checks: a programming error, or the user's business.
enum class TForceMessageType : int { fmInternal = 0, fmUser = 1 };
const Rtl::TTypeInfo* TypeInfoOf(TForceMessageType);

// Returns when the file exists (links followed); never creates anything.
// Otherwise raises EExtraInfoException with the file-existence report as its
// ExtraInfo: "Internal Error: File does not exist: <path>" (fmInternal), or
// the user text "File "<path>" doesn't exist." with the native path under Wine
// (fmUser). Another message type raises through ReportUnexpectedEnum.
void ForceFileExists(const String& path, TForceMessageType messageType);

// Returns when the folder exists (links followed); never creates anything.
// Otherwise raises, without diagnostics, EOrnInternalError
// "Internal Error: Directory does not exist: <path>" (fmInternal), or the base
// exception class with "Directory "<path\>" doesn't exist." (fmUser), the path
// with a trailing separator and native under Wine. Another message type
// raises through ReportUnexpectedEnum.
void ForceDirectoryExists(const String& path, TForceMessageType messageType);

// FileExistsDiagnostics' account of the path (links followed): the extra
// information of an error about a file that should exist.
String ExistenceReport(const String& path);

}  // namespace Orn
