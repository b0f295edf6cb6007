/*
 * Converts system and file times to day counts and formats a SYSTEMTIME by a pattern. The day
 * counts all go through FILETIME. The formatter walks the pattern once, taking quoted text, AM/PM
 * markers and runs of equal letters in turn, and remembers whether an hour came just before so
 * that it can tell minutes from months.
 */
#include "DateTime.h"

#include <cstdint>
#include <cwctype>
#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/FormatSettings.h"
#include "runtime/win32/Win32Text.h"

namespace Rtl {

namespace {

// File times count 100 ns from 1601-01-01; date-times count days from 1899-12-30.
constexpr double kFileTimeUnitsPerDay = 864000000000.0;
// Days from 1601-01-01 to 1899-12-30. Noon on the latter is 109205.5 days in file time and so
// becomes 0.5.
constexpr double kDaysFrom1601To1899 = 109205.0;

TDateTime FileTimeToDateTime(const FILETIME& time) noexcept {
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
  // This call checks the fields and applies no time zone, so a local time stays local.
  if (!::SystemTimeToFileTime(&time, &asFileTime)) throw EConvertError(L"Invalid argument to date encode");
  return FileTimeToDateTime(asFileTime);
}

bool FileTimeToLocalDateTime(const FILETIME& utc, TDateTime& local) {
  FILETIME shifted;
  if (!::FileTimeToLocalFileTime(&utc, &shifted)) return false;
  local = FileTimeToDateTime(shifted);
  return true;
}

}  // namespace Rtl

namespace Rtl {

namespace {

// The digits are a minimum: 7 with two digits gives "07", while 123 stays "123".
String Padded(unsigned value, std::size_t digits) {
  String text = std::to_wstring(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), L'0');
  return text;
}

String LocaleName(LCTYPE type) {
  String name;
  return TryLocaleInfo(::GetThreadLocale(), type, name) ? name : String();
}

// Only the text is folded to lower case, so the word must be passed in lower case.
bool StartsNoCase(const String& text, std::size_t at, const wchar_t* word) {
  for (std::size_t i = 0; word[i]; ++i)
    if (at + i >= text.size() || ::towlower(text[at + i]) != word[i]) return false;
  return true;
}

}  // namespace

String FormatDateTimeText(const String& pattern, const SYSTEMTIME& time) {
  const TFormatSettings& settings = FormatSettings();
  // The marker usually follows the hour, as in "h:nn ampm", so the whole pattern is searched
  // before any hour is written.
  const bool twelveHour = [&] {
    for (std::size_t i = 0; i < pattern.size(); ++i)
      if (StartsNoCase(pattern, i, L"ampm") || StartsNoCase(pattern, i, L"am/pm") ||
          StartsNoCase(pattern, i, L"a/p"))
        return true;
    return false;
  }();
  String out;
  bool afterHour = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const wchar_t c = pattern[i];
    const wchar_t lower = static_cast<wchar_t>(::towlower(c));
    if (c == L'\'' || c == L'"') {
      // A quote that is not closed takes the rest of the pattern. The quotes themselves are
      // dropped, and afterHour keeps its value across the quoted text.
      const std::size_t end = pattern.find(c, i + 1);
      out += pattern.substr(i + 1, (end == String::npos ? pattern.size() : end) - i - 1);
      i = end == String::npos ? pattern.size() : end + 1;
      continue;
    }
    if (lower == L'a') {
      // Noon counts as pm and midnight as am.
      const bool pm = time.wHour >= 12;
      if (StartsNoCase(pattern, i, L"ampm")) {
        out += pm ? settings.TimePMString : settings.TimeAMString;
        i += 4;
      } else if (StartsNoCase(pattern, i, L"am/pm")) {
        out += pm ? L"pm" : L"am";
        i += 5;
      } else if (StartsNoCase(pattern, i, L"a/p")) {
        out += pm ? L"p" : L"a";
        i += 3;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    // Letters are counted whatever their case, and the length of the run picks the form: for
    // March, "m" gives 3, "mm" gives 03, and longer runs give names.
    std::size_t run = 1;
    while (i + run < pattern.size() && ::towlower(pattern[i + run]) == lower) ++run;
    switch (lower) {
      case L'y': out += run <= 2 ? Padded(time.wYear % 100u, 2) : Padded(time.wYear, 4); break;
      case L'm':
        if (afterHour) {
          out += Padded(time.wMinute, run >= 2 ? 2 : 1);
        } else if (run >= 4) {
          out += LocaleName(LOCALE_SMONTHNAME1 + time.wMonth - 1);
        } else if (run == 3) {
          out += LocaleName(LOCALE_SABBREVMONTHNAME1 + time.wMonth - 1);
        } else {
          out += Padded(time.wMonth, run);
        }
        break;
      case L'd':
        if (run >= 4) {
          // SYSTEMTIME counts from Sunday as 0, but the locale's day names start with Monday.
          // Sunday gives (0 + 6) % 7 = 6, the seventh name; Monday gives 0, the first.
          out += LocaleName(LOCALE_SDAYNAME1 + (time.wDayOfWeek + 6) % 7);
        } else if (run == 3) {
          out += LocaleName(LOCALE_SABBREVDAYNAME1 + (time.wDayOfWeek + 6) % 7);
        } else {
          out += Padded(time.wDay, run);
        }
        break;
      case L'h': {
        unsigned hour = time.wHour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += Padded(hour, run >= 2 ? 2 : 1);
        break;
      }
      case L'n': out += Padded(time.wMinute, run >= 2 ? 2 : 1); break;
      case L's': out += Padded(time.wSecond, run >= 2 ? 2 : 1); break;
      case L'z': out += Padded(time.wMilliseconds, run >= 3 ? 3 : 1); break;
      case L'/': out += String(run, settings.DateSeparator); break;
      case L':': out += String(run, settings.TimeSeparator); break;
      default: out += pattern.substr(i, run); break;
    }
    // Colons and blanks keep the hour in mind, so the "mm" in "h:mm" means minutes. Those minutes
    // then clear the flag, and a later "m" is a month again.
    if (lower == L'h')
      afterHour = true;
    else if (lower != L':' && lower != L' ')
      afterHour = false;
    i += run;
  }
  return out;
}

String DateTimeToStr(const SYSTEMTIME& time) {
  const TFormatSettings& settings = FormatSettings();
  String text = FormatDateTimeText(settings.ShortDateFormat, time);
  // Milliseconds count too, so a time half a second past midnight still gets its time part.
  if (time.wHour || time.wMinute || time.wSecond || time.wMilliseconds)
    text += L" " + FormatDateTimeText(settings.LongTimeFormat, time);
  return text;
}

}  // namespace Rtl
