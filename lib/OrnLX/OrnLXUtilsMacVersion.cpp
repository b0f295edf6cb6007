// The macOS version text from the output of the host's sw_vers.
//
// The output is read as lines of name/value pairs separated by ":", and an
// output without the expected names is kept as comma text, the way the
// class library's string list reads and writes them. Plain vectors stand in
// for that list here.
#include <algorithm>
#include <optional>
#include <vector>

#include "OrnLX/OrnLXUtilsHost.h"
#include "OrnLX/OrnLXUtilsText.h"
#include "core/OrnSysUtilsHelpers.h"
#include "runtime/Trim.h"

namespace Orn {

namespace {

// Lines end at CR LF, LF or CR; a final line break adds no empty line.
std::vector<String> SplitLines(const String& text) {
  std::vector<String> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
    lines.emplace_back(text, start, end - start);
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
    start = end + 1;
  }
  return lines;
}

// The text after the first ":" of the first line whose name (the text before
// it) equals name, ignoring case; nothing when no line has that name.
std::optional<String> ValueOf(const std::vector<String>& lines, StringView name) {
  for (const String& line : lines) {
    const std::size_t separator = line.find(L':');
    if (separator != String::npos && SameTextLocale(StringView(line).substr(0, separator), name))
      return line.substr(separator + 1);
  }
  return std::nullopt;
}

// Items joined by commas; an item holding a blank, control character, comma
// or double quote is put between double quotes (inner quotes doubled).
String CommaText(const std::vector<String>& lines) {
  if (lines.size() == 1 && lines.front().empty()) return L"\"\"";
  String text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const String& item = lines[i];
    const bool needsQuotes =
        item.find_first_of(L",\"") != String::npos ||
        std::any_of(item.begin(), item.end(), [](wchar_t ch) { return ch >= 1 && ch <= L' '; });
    if (i > 0) text += L',';
    if (!needsQuotes) {
      text += item;
      continue;
    }
    text += L'"';
    for (wchar_t ch : item) {
      if (ch == L'"') text += L'"';
      text += ch;
    }
    text += L'"';
  }
  return text;
}

}  // namespace

String MacVersionFromSwVers(const String& swVersOutput) {
  const std::vector<String> lines = SplitLines(swVersOutput);
  String text;
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"BuildVersion"})
    AppendWithSeparator(text, Rtl::Trim(ValueOf(lines, name).value_or(String())), L", ");
  if (text.empty()) text = CommaText(lines);
  if (PosText(L"Mac OS X", text) == 0 && PosText(L"macOS", text) == 0) text = L"n/a";
  return text;
}

}  // namespace Orn
