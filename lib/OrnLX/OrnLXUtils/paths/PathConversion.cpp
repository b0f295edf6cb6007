#include "OrnLX/OrnLXUtils/paths/PathConversion.h"

#include <algorithm>
#include <map>
#include <memory>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/processes/ScriptAnswer.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"

#include <shlobj.h>

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";

// The user special folders, in the order that gives their index.
constexpr int kSpecialFolderCsidls[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYVIDEO,
                                        CSIDL_MYMUSIC};

// Filled on first use and kept for the run: a link that changes meanwhile is
// not noticed. Used from the main thread only.
struct PathCaches {
  bool HomeFilled = false;
  String Home;
  std::unique_ptr<TOrnStringList> SpecialFolders;
  std::map<wchar_t, String> DriveRoots;  // by upper-case letter
  std::map<int, String> SpecialFolderNativePaths;
};

PathCaches& Caches() {
  static PathCaches caches;
  return caches;
}

wchar_t UpperCaseDriveLetter(wchar_t letter) noexcept {
  return letter >= L'a' && letter <= L'z' ? static_cast<wchar_t>(letter - L'a' + L'A') : letter;
}

String ReplaceAll(String text, wchar_t from, wchar_t to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// The value a script printed framed, byte for byte; empty when it printed
// none. The host answers these at once: a hang is given up soon.
String FramedScriptAnswer(const String& scriptName, const String& script) {
  const TScopedScriptDeadline quickQuestion(kQuickAnswerMs);
  String output;
  Wine_RunScript(scriptName, script, String(), output);
  String answer;
  return FramedAnswer(output, answer) ? answer : String();
}

String QuotedLine(const wchar_t* command, const String& value) {
  return String(command) + L" \"" + ShellQuote(value) + L"\"";
}

// The exact output of the command, less its last line break, as a script.
String ExactAnswerScript(const String& command) {
  return CaptureExactly(L"orn_value", command) + L" && " + PrintFramed(L"orn_value");
}

// The absolute target of a native symbolic link; the link path itself where
// it cannot be read. The target is read as stored (readlink), not as a
// description of it that may escape its letters; a relative one is entered
// as "./target", so that a target such as "-" or "-P" is no option of cd.
String GetSymbolicLink(const String& linkPath) {
  if (linkPath.size() <= 2 || !StartsText(linkPath, L"/") || ContainsStr(linkPath, L"//")) return linkPath;
  String work = linkPath;
  if (EndsText(work, L"/")) work.pop_back();
  const std::size_t lastSlash = work.rfind(L'/');
  const String name = work.substr(lastSlash + 1);
  if (name.empty()) return linkPath;
  const String folder = lastSlash == 0 ? String(L"/") : work.substr(0, lastSlash);

  String target = FramedScriptAnswer(L"GetSymbolicLink", ExactAnswerScript(QuotedLine(L"readlink --", work)));
  if (target.empty()) return linkPath;
  if (StartsText(target, L"../drive_") && target.size() == 10) {
    // Wine's own drive links: the prefix's drive folder, no script needed.
    target = folder.substr(0, folder.rfind(L'/')) + target.substr(2);
  } else if (!StartsText(target, L"/")) {
    const String absolute = FramedScriptAnswer(L"GetAbsPath", QuotedLine(L"cd --", folder) + L" && " +
                                                                  QuotedLine(L"cd --", L"./" + target) + L" && " +
                                                                  ExactAnswerScript(L"pwd -P"));
    if (!absolute.empty()) target = absolute;
  }
  if (!StartsText(target, L"/")) return linkPath;
  return EndsText(linkPath, L"/") ? target + L"/" : target;
}

}  // namespace

String GetExpandedHomeDir() {
  PathCaches& caches = Caches();
  if (!caches.HomeFilled) {
    caches.Home = GetAbsHomePath();
    caches.HomeFilled = true;
  }
  // Always absolute: GetAbsHomePath raises rather than answer anything else.
  String home = caches.Home;
  if (EndsStr(home, L"/")) home.pop_back();
  return home;
}

namespace {

// Drive letters are the same in either case: z: is the host's root as Z:
// is, and asks the host nothing (its temporary folder may lie there).
String GetDriveNativeRoot(wchar_t letter) {
  const wchar_t drive = UpperCaseDriveLetter(letter);
  if (drive == L'Z') return String();
  PathCaches& caches = Caches();
  const auto found = caches.DriveRoots.find(drive);
  if (found != caches.DriveRoots.end()) return found->second;
  String prefix = Wine_GetNativeWinePrefixDir();
  // Without WINEPREFIX the prefix lies in the home; a quoted tilde is
  // literal in a script, so every path built on a drive root is absolute.
  if (StartsStr(prefix, L"~")) prefix = GetExpandedHomeDir() + prefix.substr(1);
  const String link = prefix + L"/dosdevices/" + LowerCaseLocale(String(1, drive)) + L":";
  String root = GetSymbolicLink(link);
  caches.DriveRoots.emplace(drive, root);
  return root;
}

const TOrnStringList& SpecialFolders() {
  PathCaches& caches = Caches();
  if (!caches.SpecialFolders) {
    auto folders = std::make_unique<TOrnStringList>();
    for (const int csidl : kSpecialFolderCsidls) folders->Add(GetSpecialFolderPath(csidl));
    caches.SpecialFolders = std::move(folders);
  }
  return *caches.SpecialFolders;
}

String GetSpecialFolderNativePath(int index) {
  PathCaches& caches = Caches();
  const auto found = caches.SpecialFolderNativePaths.find(index);
  if (found != caches.SpecialFolderNativePaths.end()) return found->second;
  String native = GetSymbolicLink(ConvertQualifiedDosPath(SpecialFolders().Strings(index)));
  caches.SpecialFolderNativePaths.emplace(index, native);
  return native;
}

String EscapeDoubleQuotes(const String& text) {
  String escaped;
  escaped.reserve(text.size());
  for (const wchar_t ch : text) {
    if (ch == L'"') escaped += L'\\';
    escaped += ch;
  }
  return escaped;
}

}  // namespace

String Wine_ConvertNativePathToDos(const String& nativePath) {
  if (IsChromeOS()) return nativePath;
  String path = nativePath;
  if (StartsStr(path, L"~")) path = GetExpandedHomeDir() + path.substr(1);
  if (path.find(L'/') == String::npos) return path;
  path = ReplaceAll(path, L'/', L'\\');
  if (StartsStr(path, L"\\")) path = L"Z:" + path;
  return path;
}

String Wine_ConvertDosPathToNative(const String& dosPath, bool escapeQuotes) {
  RTL_ASSERT_MSG(IsWine(), L"Internal Error: Wine_ConvertDosPathToNative can only be used under WINE.", kUnit);
  String result;
  if (IsChromeOS() || dosPath.empty()) {
    result = dosPath;
  } else {
    const int index = IndexOfSpecialFolder(dosPath);
    if (index == -1) {
      result = ConvertQualifiedDosPath(dosPath);
    } else {
      const String folder = SpecialFolders().Strings(index);
      const String native = GetSpecialFolderNativePath(index);
      result = dosPath;
      result.replace(PosText(folder, dosPath) - 1, folder.size(), native);
      result = ReplaceAll(result, L'\\', L'/');
    }
  }
  return escapeQuotes ? EscapeDoubleQuotes(result) : result;
}

String Wine_ResolveSymLink(const String& dosPath, bool returnNative) {
  RTL_ASSERT_MSG(IsWine(), L"Internal Error: Wine_ResolveSymLink can only be used under WINE.", kUnit);
  const String native = Wine_ConvertDosPathToNative(dosPath, /*escapeQuotes=*/false);
  String resolved =
      FramedScriptAnswer(L"ResolveSymLink", QuotedLine(L"cd --", native) + L" && " + ExactAnswerScript(L"pwd -P"));
  if (resolved.empty()) resolved = native;
  return returnNative ? resolved : Wine_ConvertNativePathToDos(resolved);
}

String GetSpecialFolderPath(int csidl) {
  // The call writes at most MAX_PATH characters: its buffer is that size by contract.
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathW(nullptr, path, csidl, /*fCreate=*/FALSE)) return String();
  return String(path);
}

String GetLoginUserName() {
  String name;
  return Rtl::TryUserName(name) ? name : String();
}

String ConvertQualifiedDosPath(const String& dosPath) {
  String path = StartsStr(dosPath, L"\\") ? L"Z:" + dosPath : dosPath;
  CheckFmt(path.size() >= 3, L"Internal Error: Expected dos path (%s) to be longer.", {path});
  CheckFmt(path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'),
           L"Internal Error: Expected dos path (%s) to be fully qualified.", {path});
  const String root = GetDriveNativeRoot(path[0]);
  return ReplaceAll(root + path.substr(2), L'\\', L'/');
}

int IndexOfSpecialFolder(const String& dosPath) {
  const TOrnStringList& folders = SpecialFolders();
  for (int index = 0; index < folders.Count(); ++index) {
    const String& folder = folders.Strings(index);
    // A folder the shell did not give would otherwise take every path that
    // begins with a separator.
    if (folder.empty()) continue;
    if (SameTextLocale(dosPath, folder) || StartsText(dosPath, folder + L"\\") || StartsText(dosPath, folder + L"/"))
      return index;
  }
  return -1;
}

void FreePathConversionCaches() noexcept { Caches() = PathCaches(); }

}  // namespace Orn
