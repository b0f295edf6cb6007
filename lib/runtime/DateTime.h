// The class library's date and time: days since 1899-12-30 as a double, the
// fraction being the time of day.
#pragma once

#include "WinApi.h"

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

}  // namespace Rtl
