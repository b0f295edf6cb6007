/*
 * Decides whether the program runs inside a Wineskin wrapper: the bundle's path is cut out of
 * WINEPREFIX and the bundle is probed for its files. The outcome is kept in one global record,
 * filled through a local one, so that an attempt that raises leaves nothing half-filled behind. A
 * negative outcome is kept as well.
 */
#include "OrnLX/OrnLXUtils/host/Wineskin.h"

#include <string_view>

#include "OrnLX/OrnLXClasses/TextFile.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/MacVersion.h"
#include "OrnLX/OrnLXUtils/host/Plist.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/system/Environment.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/Trim.h"

namespace Orn {

namespace {

// Plain values: the question is asked from the main thread.
struct TWineskinInfo {
  // Tells a kept negative answer from a question not yet asked.
  bool Done = false;
  bool Answer = false;
  String WineskinVersion;
  String WineVersion;
  String WrapperPath;
};

TWineskinInfo gWineskinInfo;

bool ExistingFile(const String& dosPath) { return FileExistsLong(dosPath, /*followLink=*/true); }

// Fills info from the host; raises what IsMac and the version reads raise.
void AskHost(TWineskinInfo& info) {
  if (!IsMac()) return;
  const String prefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  if (!EndsText(prefix, kWineskinPrefixSuffix)) return;
  // EndsText has matched the suffix, so the subtraction below cannot wrap. For
  // /Apps/My.APP/Contents/SharedSupport/prefix the cut leaves /Apps/My.
  const std::size_t suffixLength = std::wstring_view(kWineskinPrefixSuffix).size();
  // The suffix's own ".app", whatever case WINEPREFIX spells it in.
  info.WrapperPath = prefix.substr(0, prefix.size() - suffixLength) + L".app";
  const String appPlist = Wine_ConvertNativePathToDos(info.WrapperPath + kWineskinAppPlist);
  const String launcher = Wine_ConvertNativePathToDos(info.WrapperPath + kWineskinLauncher);
  if (!ExistingFile(appPlist) || !ExistingFile(launcher)) return;
  info.Answer = true;
  const String engineVersion = Wine_ConvertNativePathToDos(info.WrapperPath + kWineskinEngineVersion);
  if (ExistingFile(engineVersion)) {
    String text;
    ReadTextFile(engineVersion, Rtl::TEncoding::UTF8(), text);
    info.WineVersion = Rtl::Trim(text);
  }
  info.WineskinVersion = ReadPlistString(appPlist, L"CFBundleShortVersionString");
}

}  // namespace

bool Wine_GetWineskinInfo(String& wineskinVersion, String& wineVersion, String& wrapperPath) {
  // Cleared before the host is asked, so the caller holds no old values when AskHost raises.
  wineskinVersion.clear();
  wineVersion.clear();
  wrapperPath.clear();
  if (!gWineskinInfo.Done) {
    TWineskinInfo info;
    AskHost(info);
    info.Done = true;
    gWineskinInfo = std::move(info);
  }
  wineskinVersion = gWineskinInfo.WineskinVersion;
  wineVersion = gWineskinInfo.WineVersion;
  wrapperPath = gWineskinInfo.WrapperPath;
  return gWineskinInfo.Answer;
}

namespace OrnLXUtils {

// Done goes back to false too, so the next call asks the host again.
void ForgetWineskinInfo() noexcept { gWineskinInfo = TWineskinInfo(); }

}  // namespace OrnLXUtils

}  // namespace Orn
