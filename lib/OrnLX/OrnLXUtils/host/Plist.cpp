/*
 * Finds a key's string by comparing neighbouring lines of text, with no XML parsing, so entities
 * in the value come back undecoded.
 */
#include "OrnLX/OrnLXUtils/host/Plist.h"

#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/Format.h"
#include "runtime/text/Trim.h"

namespace Orn {

namespace {

constexpr StringView kStringOpen = L"<string>";
constexpr StringView kStringClose = L"</string>";

}  // namespace

String ReadPlistString(const String& fileName, const String& keyName) {
  ForceFileExists(fileName, TForceMessageType::fmInternal);
  TOrnStringList lines;
  lines.LoadFromFile(fileName, Rtl::TEncoding::UTF8());
  const String keyLine = Rtl::Format(L"<key>%s</key>", {keyName});
  String value;
  // The bound leaves a line after the key, so a key on the last line is never matched.
  for (int i = 0; i + 1 < lines.Count(); ++i) {
    if (Rtl::Trim(lines.Strings(i)) != keyLine) continue;
    const String next = Rtl::Trim(lines.Strings(i + 1));
    // For the value 1.2 the closing tag is found at 11, and 11 - 8 leaves three characters.
    if (!StartsStr(next, kStringOpen) || !EndsStr(next, kStringClose)) continue;
    // The first closing tag ends the value, even where the line holds more.
    value = next.substr(kStringOpen.size(), next.find(kStringClose, kStringOpen.size()) - kStringOpen.size());
  }
  return value;
}

}  // namespace Orn
