// The existence checks that raise in internal or user wording.
#include "OrnLX/OrnLXUtils/Existence.h"

#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "OrnLX/OrnLibStrings.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/system/Resources.h"

namespace Orn {

namespace {

// Under Wine the user knows the host's path, not the DOS one.
String PathForUser(const String& path) {
  return IsWine() ? Wine_ConvertDosPathToNative(path, /*escapeQuotes=*/false) : path;
}

}  // namespace

// The descriptor is built on the first call and kept for the rest of the run, so the returned
// pointer stays valid. The template form of ReportUnexpectedEnum picks this overload by the type
// of its argument.
const Rtl::TTypeInfo* TypeInfoOf(TForceMessageType) {
  static const Rtl::TTypeInfo info = Rtl::MakeEnumTypeInfo(L"TForceMessageType", {L"fmInternal", L"fmUser"});
  return &info;
}

String ExistenceReport(const String& path) {
  String report;
  // Only the text is wanted here, so the call's result is not used. The callers ask for the report
  // after their own check has failed, which spares the normal case its cost.
  FileExistsDiagnostics(path, /*FollowLink=*/true, report);
  return report;
}

void ForceFileExists(const String& path, TForceMessageType messageType) {
  if (FileExistsLong(path, /*FollowLink=*/true)) return;
  switch (messageType) {
    case TForceMessageType::fmInternal:
      throw EExtraInfoException(L"Internal Error: File does not exist: " + path, ExistenceReport(path));
    case TForceMessageType::fmUser:
      throw EExtraInfoException(Rtl::Format(Rtl::LoadResString(IDS_ORN_FILE_DOESNT_EXIST), {PathForUser(path)}),
                                ExistenceReport(path));
  }
  // Both cases above throw, so only a value outside the enumeration gets here, and only when the
  // file is missing.
  ReportUnexpectedEnum(messageType);
}

void ForceDirectoryExists(const String& path, TForceMessageType messageType) {
  if (DirectoryExistsLong(path, /*FollowLink=*/true)) return;
  switch (messageType) {
    case TForceMessageType::fmInternal:
      throw EOrnInternalError(L"Internal Error: Directory does not exist: " + path);
    case TForceMessageType::fmUser:
      // The backslash is added before the conversion, so the path is converted as that of a
      // folder. Unlike the file check, neither case here carries an existence report.
      throw Rtl::Exception(Rtl::Format(Rtl::LoadResString(IDS_ORN_DIRECTORY_DOESNT_EXIST),
                                       {PathForUser(IncludeTrailingBackslash(path))}));
  }
  ReportUnexpectedEnum(messageType);
}

}  // namespace Orn
