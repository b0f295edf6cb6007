#include "e2e/LauncherFixture.h"

#include "runtime/Exceptions.h"
#include "runtime/Unique.h"
#include "support/TestChild.h"

namespace OrnTest {

namespace {

constexpr const wchar_t* kInstallKey = L"Software\\Ornivox\\Vantrel";

void DeleteInstallKey() { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kInstallKey); ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kInstallKey); }

}  // namespace

void LauncherFixture::SetUp() { DeleteInstallKey(); }

void LauncherFixture::TearDown() { DeleteInstallKey(); }

void LauncherFixture::SetInstallPath(const std::optional<Rtl::String>& installPath) {
  Rtl::UniqueRegKey key;
  LONG result = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.put(), nullptr);
  ASSERT_EQ(result, ERROR_SUCCESS);
  if (!installPath) return;
  result = ::RegSetValueExW(key.get(), L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(installPath->c_str()),
                            static_cast<DWORD>((installPath->size() + 1) * sizeof(wchar_t)));
  ASSERT_EQ(result, ERROR_SUCCESS);
}

MessageBoxSeen LauncherFixture::RunLauncher() { return RunAndAnswerMessageBox(QuoteArgument(LauncherPath())); }

Rtl::String LauncherFixture::LauncherPath() { return TestExeFolder() + L"Wineskin_Vantrel.exe"; }

}  // namespace OrnTest
