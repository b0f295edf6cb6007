// The existence checks that raise in internal or user wording.
#include "OrnLX/OrnLXUtilsErrors.h"
#include "OrnLX/OrnLXUtilsHost.h"
#include "OrnLX/OrnLXUtilsPathHelpers.h"
#include "OrnLibStrings.h"
#include "core/OrnSysUtilsLongPath.h"
#include "runtime/Resources.h"

namespace Orn {

namespace {

String ExistenceReport(const String& path) {
  String report;
  FileExistsDiagnostics(path, /*FollowLink=*/true, report);
  return report;
}

// Under Wine the user knows the host's path, not the DOS one.
String PathForUser(const String& path) {
  if (!IsWine()) return path;
  // The DOS-to-native conversion comes with the path translation, which this
  // build does not have yet: refuse rather than show the wrong path.
  throw EOrnInternalError(L"Internal Error: Wine_ConvertDosPathToNative is not available in this build.");
}

}  // namespace

void ForceFileExists(const String& path, TForceMessageType messageType) {
  if (FileExistsLong(path, /*FollowLink=*/true)) return;
  switch (messageType) {
    case TForceMessageType::fmInternal:
      throw EExtraInfoException(L"Internal Error: File does not exist: " + path, ExistenceReport(path));
    case TForceMessageType::fmUser:
      throw EExtraInfoException(Rtl::Format(Rtl::LoadResString(IDS_ORN_FILE_DOESNT_EXIST), {PathForUser(path)}),
                                ExistenceReport(path));
  }
  ReportUnexpectedEnum(messageType);
}

void ForceDirectoryExists(const String& path, TForceMessageType messageType) {
  if (DirectoryExistsLong(path, /*FollowLink=*/true)) return;
  switch (messageType) {
    case TForceMessageType::fmInternal:
      throw EOrnInternalError(L"Internal Error: Directory does not exist: " + path);
    case TForceMessageType::fmUser:
      throw Rtl::Exception(Rtl::Format(Rtl::LoadResString(IDS_ORN_DIRECTORY_DOESNT_EXIST),
                                       {PathForUser(IncludeTrailingBackslash(path))}));
  }
  ReportUnexpectedEnum(messageType);
}

}  // namespace Orn
