// Wine, its version, Wine workarounds and Chrome OS.
#include "OrnLX/OrnLXUtils/host/Host.h"

#include <map>
#include <memory>

#include "OrnLX/OrnLXRegistry.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/system/Environment.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "runtime/text/Trim.h"
#include "runtime/win32/Unique.h"

namespace Orn {

namespace {

constexpr const wchar_t* kWineKey = L"Software\\Wine";

struct TWineDetection {
  bool Done = false;
  bool IsWine = false;
  String VersionText = L"n/a";
  TLXVersion Version;
};

TWineDetection gWine;

enum class TTrickOverride { None, On, Off, Version };

// The map exists once the override has been read (or tried); freeing it makes
// the next question read the override again.
std::unique_ptr<std::map<String, bool>> gTrickAnswers;
TTrickOverride gTrickOverride = TTrickOverride::None;
TLXVersion gTrickOverrideVersion;

bool gChromeOSDone = false;
bool gIsChromeOS = false;

// The overrides are written by hand: any case counts.
bool SameTextAscii(StringView a, StringView b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const wchar_t x = a[i] >= L'a' && a[i] <= L'z' ? a[i] - 32 : a[i];
    const wchar_t y = b[i] >= L'a' && b[i] <= L'z' ? b[i] - 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

void AskNtdllForWineVersion() {
  // A module handle of 32 or less is a failure, as the old loader answered.
  Rtl::UniqueModule ntdll(::LoadLibraryW(L"ntdll.dll"));
  if (reinterpret_cast<UINT_PTR>(ntdll.get()) <= 32) return;
  using WineGetVersionProc = const char*(CDECL*)();
  const auto wineGetVersion = reinterpret_cast<WineGetVersionProc>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll.get(), "wine_get_version")));
  if (!wineGetVersion) return;
  gWine.IsWine = true;
  gWine.VersionText = Rtl::CodePageToWide(CP_ACP, std::string_view(wineGetVersion()));
  gWine.Version = StrToLXVersion(gWine.VersionText);
}

void DetectWine() {
  if (gWine.Done) return;
  // Marked first, so that a failure below never makes it run twice.
  gWine = TWineDetection{};
  gWine.Done = true;
  const String override = Rtl::Trim(RegReadStringDef(HKEY_CURRENT_USER, kWineKey, L"OrnivoxIsWine", L""));
  if (SameTextAscii(override, L"False")) return;
  if (SameTextAscii(override, L"True")) {
    gWine.IsWine = true;
    gWine.VersionText = L"0.0";
  }
  AskNtdllForWineVersion();
}

// An override that cannot be read or is no version leaves none in force; the
// error passes on to the question that read it.
void LoadTrickOverride() {
  gTrickOverride = TTrickOverride::None;
  gTrickOverrideVersion = TLXVersion{};
  const String override = Rtl::Trim(RegReadStringDef(HKEY_LOCAL_MACHINE, kWineKey, L"OrnivoxWineTricks", L""));
  if (SameTextAscii(override, L"False")) {
    gTrickOverride = TTrickOverride::Off;
  } else if (SameTextAscii(override, L"True")) {
    gTrickOverride = TTrickOverride::On;
  } else if (!override.empty()) {
    gTrickOverrideVersion = StrToLXVersion(override);
    gTrickOverride = TTrickOverride::Version;
  }
}

bool WorkOutTrick(const String& version) {
  if (gTrickOverride == TTrickOverride::On) return true;
  if (gTrickOverride == TTrickOverride::Off && version != L"always") return false;
  if (!IsWine()) return false;
  if (version.empty()) throw EOrnInternalError(L"Internal Error: Wine Version was not specified.");
  if (version == L"unknown" || version == L"max" || version == L"always") return true;
  if (!IsDecimalDigit(version.front()))
    throw Rtl::Exception(Rtl::Format(L"Internal Error: Unexpected Wine Version: \"%s\"", {version}));
  const TLXVersion wine = gTrickOverride == TTrickOverride::Version ? gTrickOverrideVersion : GetWineVersion();
  return LXVersionLess(wine, StrToLXVersion(version));
}

}  // namespace

bool IsWine() {
  DetectWine();
  return gWine.IsWine;
}

TLXVersion GetWineVersion() {
  DetectWine();
  return gWine.Version;
}

bool WineTrickApplies(const String& version) {
  if (!gTrickAnswers) {
    // The map first: the override is read once, even when reading it fails.
    gTrickAnswers = std::make_unique<std::map<String, bool>>();
    LoadTrickOverride();
  }
  if (const auto found = gTrickAnswers->find(version); found != gTrickAnswers->end()) return found->second;
  const bool answer = WorkOutTrick(version);
  gTrickAnswers->emplace(version, answer);
  return answer;
}

bool IsChromeOS() {
  if (!gChromeOSDone) {
    gIsChromeOS = IsWine() && !Rtl::EnvironmentVariable(L"ANDROID_STORAGE").empty() &&
                  !Rtl::EnvironmentVariable(L"ANDROID_ROOT").empty();
    gChromeOSDone = true;
  }
  return gIsChromeOS;
}

namespace OrnLXUtils {

void ReleaseWineTrickAnswers() noexcept { FreeAndClear(gTrickAnswers); }

}  // namespace OrnLXUtils

}  // namespace Orn
