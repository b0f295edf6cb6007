// The class library's date and time: days since 1899-12-30 as a double, the
// fraction being the time of day.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

using TDateTime = double;

// The local date and time now.
TDateTime Now();

// An invalid date raises EConvertError "Invalid argument to date encode".
TDateTime SystemTimeToDateTime(const SYSTEMTIME& time);

// A file time (UTC) as a local date and time, shifted by the current offset
// from UTC, so that the age of two stamps compares as their UTC times do.
// False when the system cannot convert it.
bool FileTimeToLocalDateTime(const FILETIME& utc, TDateTime& local);

// The class library's DateTimeToStr: the short date format, and unless the
// time is midnight exactly, a blank and the long time format, both of the
// process's format settings. Understands the letters y, m, d, h, n, s (m
// after an h means minutes), AMPM, the two separator placeholders and quoted
// text; any other character is copied.
String DateTimeToStr(const SYSTEMTIME& time);

// The same text for an explicit pattern.
String FormatDateTimeText(const String& pattern, const SYSTEMTIME& time);

}  // namespace Rtl
