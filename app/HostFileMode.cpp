#include "HostFileMode.h"

#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"

namespace Launcher {

using Rtl::String;

namespace {

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";

String NativePath(const String& dosPath) {
  const String path = dosPath.starts_with(kExtendedPrefix) ? dosPath.substr(4) : dosPath;
  return Orn::Wine_ConvertDosPathToNative(path, /*escapeQuotes=*/false);
}

}  // namespace

// GNU stat first, then the BSD one of macOS, whose %Lp leaves out the
// set-id and sticky bits that %Mp gives. The owner goes first: chown
// clears the set-id bits that chmod then sets again. A user may not give a
// file away, so only the owner is left as the host allows.
void CopyHostMode(const String& original, const String& copy) {
  if (!Orn::IsWine()) return;
  const String script =
      L"original=\"" + Orn::ShellQuote(NativePath(original)) + L"\"\n" + L"copy=\"" +
      Orn::ShellQuote(NativePath(copy)) + L"\"\n" +
      L"mode=$(stat -c %a \"$original\" 2>/dev/null || stat -f %Mp%Lp \"$original\") || exit 1\n"
      L"owner=$(stat -c %u:%g \"$original\" 2>/dev/null || stat -f %u:%g \"$original\") || exit 1\n"
      L"chown \"$owner\" \"$copy\" 2>/dev/null\n"
      L"chmod \"$mode\" \"$copy\" || exit 1\n"
      L":";
  String output;
  Orn::Wine_RunScript(L"KeepFileMode", script, String(), output);
}

}  // namespace Launcher
