#include "InfoPlistPatch.h"

#include <algorithm>

#include "OrnLX/OrnLXUtils/Strings.h"
#include "PlistPatchLock.h"
#include "core/OrnClasses.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/streams/Stream.h"
#include "runtime/text/Format.h"

namespace Launcher {

using Rtl::String;
using Rtl::StringView;

namespace {

// C:\Program Files\X.exe becomes /Program Files/X.exe.
String ProgramPathOnDriveC(const String& productPath) {
  String path = productPath.substr(2);
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path;
}

// The path as XML character data: a bare "&" would make the whole property
// list unreadable, and macOS would then refuse to open the wrapper.
String XmlCharacterData(const String& text) {
  String escaped;
  escaped.reserve(text.size());
  for (const wchar_t c : text) {
    switch (c) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

String ReplaceFirst(const String& text, StringView from, StringView to) {
  String result = text;
  const std::size_t at = result.find(from);
  if (at != String::npos) result.replace(at, from.size(), to);
  return result;
}

// A program of another kind may hold the file a moment (a launcher of the
// wrapper waits for the patch lock instead): asked again before it counts.
constexpr int kReadTries = 20;
constexpr DWORD kReadPauseMs = 50;

void LoadPlist(Orn::TOrnStringList& lines, const String& plistPath) {
  for (int attempt = 1;; ++attempt) {
    try {
      Orn::TOrnFileStream file(plistPath, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
      lines.LoadFromStream(file, Rtl::TEncoding::UTF8());
      return;
    } catch (const Rtl::EFOpenError&) {
      if (attempt == kReadTries || !Orn::FileExistsLong(plistPath, /*followLink=*/true)) throw;
    }
    ::Sleep(kReadPauseMs);
  }
}

}  // namespace

bool PatchInfoPlist(const String& productPath, const String& plistPath, const TSaveStreamWrapper& wrapStream) {
  // Read again inside the lock: a launcher that waited finds the patch made.
  const TPlistPatchLock lock(plistPath);
  RemoveLeftoverTemporaryFiles(plistPath);
  Orn::TOrnStringList lines;
  LoadPlist(lines, plistPath);
  if (!Orn::ContainsStr(lines.Text(), kPlistPlaceholder)) return false;
  if (!Orn::StartsText(productPath, kProductDrivePrefix)) return false;

  const String entry = Rtl::Format(kPlistEntryPattern, {XmlCharacterData(ProgramPathOnDriveC(productPath))});
  lines.SetText(ReplaceFirst(lines.Text(), kPlistPlaceholder, entry));
  lines.SetLineBreak(L"\n");
  lines.SetWriteBOM(false);
  SaveReplacingFile(lines, plistPath, Rtl::TEncoding::UTF8(), wrapStream);
  return true;
}

}  // namespace Launcher
