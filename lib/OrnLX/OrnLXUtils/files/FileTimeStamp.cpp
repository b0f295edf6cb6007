/*
 * Reads all the time stamps of a file in one call, picks the one asked for through StampOf and
 * converts it to local time. A failed read is raised again with the path and an existence report
 * added.
 */
#include "OrnLX/OrnLXUtils/files/FileTimeStamp.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"

namespace Orn {

namespace {

const FILETIME& StampOf(const TDateTimeInfoRec& info, TFileTimeStampType kind) {
  switch (kind) {
    case TFileTimeStampType::ftstTimeStamp: return info.LastWriteTime;
    case TFileTimeStampType::ftstCreationDateTime: return info.CreationTime;
    case TFileTimeStampType::ftstLastAccessDateTime: return info.LastAccessTime;
  }
  // Reached only by a value cast from outside the enumeration, as each named kind returns above.
  ReportUnexpectedEnum(kind);
}

}  // namespace

const Rtl::TTypeInfo* TypeInfoOf(TFileTimeStampType) {
  static const Rtl::TTypeInfo info = Rtl::MakeEnumTypeInfo(
      L"TFileTimeStampType", {L"ftstTimeStamp", L"ftstCreationDateTime", L"ftstLastAccessDateTime"});
  return &info;
}

Rtl::TDateTime GetFileTimeStamp(const String& path, TFileTimeStampType kind) {
  TDateTimeInfoRec info;
  try {
    // Raised inside the try on purpose: the handler below adds the path and report and keeps this
    // error as the inner exception.
    if (!FileGetDateTimeInfoLong(path, info, /*resolveLink=*/true)) Rtl::RaiseLastOSError();
  } catch (const Rtl::Exception& e) {
    String report;
    FileExistsDiagnostics(path, /*followLink=*/true, report);
    EExtraInfoException replacement(e.Message() + L"\r\n\r\nFile: " + path, report);
    replacement.SetInnerException(std::current_exception());
    throw replacement;
  }
  Rtl::TDateTime stamp = 0;
  // Outside the try, so a failed conversion raises the bare system error without path or report.
  if (!Rtl::FileTimeToLocalDateTime(StampOf(info, kind), stamp)) Rtl::RaiseLastOSError();
  return stamp;
}

}  // namespace Orn
