#include "OrnLX/OrnLXUtils/files/HostFolderRemoval.h"

#include <vector>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/files/Links.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "OrnLX/OrnLibStrings.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Resources.h"
#include "runtime/text/Format.h"
#include "runtime/text/Trim.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

namespace {

enum class TRemovalMode { Check, Remove };

// The host's half of the guard. orn_guarded_remove MODE TARGET [KIND FOLDER]...
// decides by identity whether TARGET (absolute, no trailing slash) may go,
// removes it in the remove mode, and ends with one verdict line. KIND is
// prefix, data or temp (the folder and every folder holding it are refused)
// or drive (the folder itself); the home is always $HOME. A protected folder
// that is missing holds nothing; one that exists but cannot be examined, or
// a home that cannot be, refuses everything. The script never exits early:
// the verdict is its output.
constexpr const wchar_t* kGuardFunctions =
    LR"(orn_verdict() { printf '%s\n' "orn-remove: $*"; }
orn_physical() {
  case $1 in /*) ;; *) return 1 ;; esac
  orn_physical=$(cd -- "$1" 2>/dev/null && pwd -P && echo .) || return 1
  orn_physical=${orn_physical%??}
}
orn_guard() {
  orn_mode=$1 orn_target=$2
  shift 2
  case $orn_target in /*) ;; *) orn_verdict refused relative; return ;; esac
  orn_name=${orn_target##*/}
  case $orn_name in ''|.|..) orn_verdict refused unexaminable; return ;; esac
  orn_parent=${orn_target%/*}
  orn_physical "${orn_parent:-/}" || { orn_verdict refused unexaminable; return; }
  orn_path=${orn_physical%/}/$orn_name
  if [ -L "$orn_path" ]; then orn_verdict refused link; return; fi
  if [ ! -e "$orn_path" ]; then orn_verdict absent; return; fi
  if [ ! -d "$orn_path" ]; then orn_verdict refused not-folder; return; fi
  case $HOME in /*) ;; *) orn_verdict refused home-unexaminable; return ;; esac
  set -- home "$HOME" "$@"
  while [ $# -ge 2 ]; do
    orn_kind=$1 orn_folder=$2
    shift 2
    if [ "$orn_kind" != home ] && [ ! -e "$orn_folder" ] && [ ! -L "$orn_folder" ]; then continue; fi
    orn_physical "$orn_folder" || { orn_verdict refused "$orn_kind-unexaminable"; return; }
    orn_ancestor=$orn_physical
    if [ "$orn_ancestor" -ef "$orn_path" ]; then orn_verdict refused "$orn_kind"; return; fi
    [ "$orn_kind" = drive ] && continue
    while [ "$orn_ancestor" != / ]; do
      orn_ancestor=${orn_ancestor%/*}
      orn_ancestor=${orn_ancestor:-/}
      if [ "$orn_ancestor" -ef "$orn_path" ]; then orn_verdict refused "holds-$orn_kind"; return; fi
    done
  done
  if [ "$orn_mode" = check ]; then orn_verdict allowed; return; fi
  rm -rf -- "$orn_path"
  orn_status=$?
  if [ "$orn_status" -ne 0 ]; then orn_verdict failed "$orn_status"; return; fi
  if [ -e "$orn_path" ] || [ -L "$orn_path" ]; then orn_verdict failed still-there; return; fi
  orn_verdict removed
})";

constexpr wchar_t kVerdictLead[] = L"orn-remove: ";

struct TGuardedFolder {
  const wchar_t* Kind;
  String Native;
};

// What each kind of protected folder is called in a refusal.
struct TGuardWords {
  const wchar_t* Kind;
  const wchar_t* Is;
  const wchar_t* Holds;
  const wchar_t* Unexaminable;
};

constexpr TGuardWords kGuardWords[] = {
    {L"home", L"it is the host user's home", L"it holds the host user's home",
     L"the host user's home cannot be examined"},
    {L"prefix", L"it is the Wine prefix or one of its drive folders", L"it holds the Wine prefix",
     L"the Wine prefix cannot be examined"},
    {L"drive", L"it is the Wine prefix or one of its drive folders",
     L"it is the Wine prefix or one of its drive folders", L"a drive folder of the Wine prefix cannot be examined"},
    {L"data", L"it is the program's data folder", L"it holds the program's data folder",
     L"the program's data folder cannot be examined"},
    {L"temp", L"it is the program's temporary folder", L"it holds the program's temporary folder",
     L"the program's temporary folder cannot be examined"},
};

[[noreturn]] void RefuseRemoval(const String& folder, const String& reason) {
  throw EOrnInternalError(Rtl::Format(L"Internal Error: Refusing to remove \"%s\": %s.", {folder, reason}));
}

// The slash-separated components of a path, without empty and "." ones.
std::vector<String> PathComponents(const String& path) {
  std::vector<String> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(L"/\\", start);
    if (end == String::npos) end = path.size();
    const String part = path.substr(start, end - start);
    if (!part.empty() && part != L".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// A native path with its tilde expanded (a quoted tilde is literal in a
// script), one slash between components and none at the end ("/" for the
// root).
String CanonicalNative(const String& nativePath) {
  String path = nativePath;
  if (StartsStr(path, L"~")) path = GetExpandedHomeDir() + L"/" + path.substr(1);
  if (!StartsStr(path, L"/")) return path;
  String canonical;
  for (const String& part : PathComponents(path)) canonical += L"/" + part;
  return canonical.empty() ? String(L"/") : canonical;
}

String NativeOf(const String& dosPath) { return Wine_ConvertDosPathToNative(dosPath, /*escapeQuotes=*/false); }

String Quoted(const String& value) { return L"\"" + ShellQuote(value) + L"\""; }

bool IsDriveRoot(const String& dosPath) {
  const std::vector<String> parts = PathComponents(dosPath);
  if (parts.empty()) return true;  // only separators: the root of drive Z
  return parts.size() == 1 && parts[0].size() == 2 && parts[0][1] == L':';
}

// The native roots of the drives that Wine shows, but Z (the host's root).
std::vector<String> DriveRoots() {
  std::vector<String> roots;
  const DWORD drives = ::GetLogicalDrives();
  for (wchar_t letter = L'A'; letter < L'Z'; ++letter)
    if (drives & (1u << (letter - L'A')))
      roots.push_back(CanonicalNative(ConvertQualifiedDosPath(String(1, letter) + L":\\")));
  return roots;
}

// The prefix, its dosdevices folder and links, its drive_ folders and the
// drive roots, by their text; the host repeats this by identity.
bool IsPrefixOrDriveFolder(const String& canonical) {
  const String prefix = CanonicalNative(Wine_GetNativeWinePrefixDir());
  if (canonical == prefix || canonical == prefix + L"/dosdevices") return true;
  const String parent = canonical.substr(0, canonical.rfind(L'/'));
  const String name = canonical.substr(canonical.rfind(L'/') + 1);
  if (parent == prefix && StartsStr(name, L"drive_")) return true;
  if (parent == prefix + L"/dosdevices") return true;
  for (const String& root : DriveRoots())
    if (canonical == root) return true;
  return false;
}

// The folders the host must not remove, besides the home: complete before
// anything asked for the data folder, which is derived from the home then.
// The first that matches names the refusal, so the data and temporary
// folders in use come before the program's own folder.
std::vector<TGuardedFolder> GuardedFolders() {
  const String prefix = CanonicalNative(Wine_GetNativeWinePrefixDir());
  std::vector<TGuardedFolder> folders = {{L"prefix", prefix}, {L"drive", prefix + L"/dosdevices"}};
  for (const String& root : DriveRoots()) folders.push_back({L"drive", root});
  folders.push_back({L"data", CanonicalNative(NativeOf(LocalAppDataDirToBe()))});
  folders.push_back({L"temp", CanonicalNative(NativeOf(GetTempDir()))});
  const String programFolder = ProgramDataDirToBe();
  folders.push_back({L"temp", CanonicalNative(NativeOf(programFolder + L"\\Temp"))});
  folders.push_back({L"data", CanonicalNative(NativeOf(programFolder))});
  return folders;
}

// The checks that need no script: the path's text alone gives them away.
void CheckRemovableDosPath(const String& folder) {
  if (Rtl::Trim(folder).empty()) RefuseRemoval(folder, L"the path is empty");
  for (const String& part : PathComponents(folder))
    if (part == L"..") RefuseRemoval(folder, L"the path has a \"..\" component");
  if (IsDriveRoot(folder)) RefuseRemoval(folder, L"it is a drive root");
}

void CheckRemovableNativePath(const String& folder, const String& native) {
  // A special folder's link target may bring its own.
  for (const String& part : PathComponents(native))
    if (part == L"..") RefuseRemoval(folder, L"the path has a \"..\" component");
  if (!StartsStr(native, L"/")) RefuseRemoval(folder, L"the path is not absolute");
  if (native == L"/") RefuseRemoval(folder, L"it is the host's root");
  if (native == CanonicalNative(L"~")) RefuseRemoval(folder, L"it is the host user's home");
  if (IsPrefixOrDriveFolder(native)) RefuseRemoval(folder, L"it is the Wine prefix or one of its drive folders");
}

// The folder's native path once every check that needs no script has passed.
String CheckedNativePath(const String& folder) {
  CheckRemovableDosPath(folder);
  const String path = NormalisedEntryPath(folder);
  if (IsDriveRoot(path)) RefuseRemoval(folder, L"it is a drive root");
  const String native = CanonicalNative(NativeOf(path));
  CheckRemovableNativePath(folder, native);
  // rm -rf of "link/" empties the folder the link points at; the host checks
  // again, also where Windows cannot tell.
  if (LinkAnswerOf(path) == TLinkAnswer::Link) RefuseRemoval(folder, L"it is a link");
  return native;
}

String GuardScript(TRemovalMode mode, const String& native) {
  String call = mode == TRemovalMode::Check ? L"orn_guard check " : L"orn_guard remove ";
  call += Quoted(native);
  for (const TGuardedFolder& guarded : GuardedFolders())
    call += L" " + String(guarded.Kind) + L" " + Quoted(guarded.Native);
  return String(kGuardFunctions) + L"\n" + call;
}

String RefusalReason(const String& code) {
  if (code == L"relative") return L"the path is not absolute";
  if (code == L"unexaminable") return L"it cannot be examined";
  if (code == L"link") return L"it is a link";
  if (code == L"not-folder") return L"it is not a folder";
  for (const TGuardWords& words : kGuardWords) {
    const String kind = words.Kind;
    if (code == kind) return words.Is;
    if (code == L"holds-" + kind) return words.Holds;
    if (code == kind + L"-unexaminable") return words.Unexaminable;
  }
  return L"the host answered \"" + code + L"\"";
}

// Runs the guard; raises its refusal or a failed rm, answers on success.
void RunGuard(TRemovalMode mode, const String& folder, const String& native) {
  String output;
  Wine_RunScript(mode == TRemovalMode::Check ? L"CheckHostRemovable" : L"RemoveNonEmptyDir",
                 GuardScript(mode, native), String(), output);
  const String trimmed = Rtl::TrimRight(output);
  const std::size_t lead = trimmed.rfind(kVerdictLead);
  const String said = Rtl::Trim(trimmed.substr(0, lead == String::npos ? trimmed.size() : lead));
  const String verdict = lead == String::npos ? String() : trimmed.substr(lead + std::size(kVerdictLead) - 1);
  if (verdict == L"removed" || verdict == L"absent" || verdict == L"allowed") return;
  if (StartsStr(verdict, L"refused ")) RefuseRemoval(folder, RefusalReason(verdict.substr(8)));
  String detail = said;
  if (StartsStr(verdict, L"failed ")) {
    const String status = verdict.substr(7);
    if (detail.empty())
      detail = status == L"still-there" ? String(L"rm -rf left it in place") : L"rm -rf ended with status " + status;
  }
  throw Rtl::Exception(Rtl::Format(Rtl::LoadResString(IDS_ORN_COULD_NOT_DELETE), {folder}) + L"\r\n\r\n" + detail);
}

}  // namespace

void RemoveNonEmptyDir(const String& folder) { RunGuard(TRemovalMode::Remove, folder, CheckedNativePath(folder)); }

void CheckHostRemovable(const String& folder) { RunGuard(TRemovalMode::Check, folder, CheckedNativePath(folder)); }

}  // namespace Orn
