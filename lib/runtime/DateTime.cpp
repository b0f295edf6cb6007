/*
 * Turns Windows system times and file times into day-count date-times. Both routes end in one
 * scaling of a 64-bit tick count; a failed system call raises in SystemTimeToDateTime but answers
 * false in FileTimeToLocalDateTime.
 */
#include "DateTime.h"

#include <cstdint>

#include "Exceptions.h"

namespace Rtl {

namespace {

// File times count 100 ns from 1601-01-01; date-times count days from 1899-12-30.
constexpr double kFileTimeUnitsPerDay = 864000000000.0;
constexpr double kDaysFrom1601To1899 = 109205.0;

TDateTime FileTimeToDateTime(const FILETIME& time) noexcept {
  // The halves are joined before scaling. A count worth 109206.5 days gives 1.5, noon on
  // 1899-12-31.
  const std::uint64_t units = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<double>(units) / kFileTimeUnitsPerDay - kDaysFrom1601To1899;
}

}  // namespace

TDateTime Now() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  return SystemTimeToDateTime(now);
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& time) {
  FILETIME asFileTime;
  if (!::SystemTimeToFileTime(&time, &asFileTime)) throw EConvertError(L"Invalid argument to date encode");
  return FileTimeToDateTime(asFileTime);
}

bool FileTimeToLocalDateTime(const FILETIME& utc, TDateTime& local) {
  FILETIME shifted;
  // On failure local keeps its old value.
  if (!::FileTimeToLocalFileTime(&utc, &shifted)) return false;
  local = FileTimeToDateTime(shifted);
  return true;
}

}  // namespace Rtl
