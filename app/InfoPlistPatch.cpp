#include "InfoPlistPatch.h"

#include <algorithm>

#include "core/OrnClasses.h"
#include "runtime/Format.h"
#include "runtime/LocaleText.h"

namespace Launcher {

using Rtl::String;
using Rtl::StringView;

namespace {

// The shared string tests of the utility unit, as the patch needs them: an
// exact search, and a prefix compared by the user locale ignoring case.
bool ContainsStr(StringView text, StringView sub) { return !sub.empty() && text.find(sub) != StringView::npos; }

bool StartsText(StringView text, StringView prefix) {
  return text.size() >= prefix.size() && Rtl::CompareTextLocale(text.substr(0, prefix.size()), prefix) == 0;
}

// C:\Program Files\X.exe becomes /Program Files/X.exe.
String ProgramPathOnDriveC(const String& productPath) {
  String path = productPath.substr(2);
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path;
}

String ReplaceFirst(const String& text, StringView from, StringView to) {
  String result = text;
  const std::size_t at = result.find(from);
  if (at != String::npos) result.replace(at, from.size(), to);
  return result;
}

}  // namespace

bool PatchInfoPlist(const String& productPath, const String& plistPath, const TSaveStreamWrapper& wrapStream) {
  Orn::TOrnStringList lines;
  {
    Orn::TOrnFileStream file(plistPath, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
    lines.LoadFromStream(file, Rtl::TEncoding::UTF8());
  }
  if (!ContainsStr(lines.Text(), kPlistPlaceholder)) return false;
  if (!StartsText(productPath, kProductDrivePrefix)) return false;

  const String entry = Rtl::Format(kPlistEntryPattern, {ProgramPathOnDriveC(productPath)});
  lines.SetText(ReplaceFirst(lines.Text(), kPlistPlaceholder, entry));
  lines.SetLineBreak(L"\n");
  lines.SetWriteBOM(false);
  SaveReplacingFile(lines, plistPath, Rtl::TEncoding::UTF8(), wrapStream);
  return true;
}

}  // namespace Launcher
