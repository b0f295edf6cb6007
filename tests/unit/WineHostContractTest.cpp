// The behaviours of Wine and of the host beneath it that the program relies
// on, as this host shows them.
#include <gtest/gtest.h>

#include <cctype>

#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestFolders.h"

namespace {

using Rtl::String;

const char* WineGetVersion() {
  using WineGetVersionProc = const char*(CDECL*)();
  const auto proc = reinterpret_cast<WineGetVersionProc>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
  return proc ? proc() : nullptr;
}

TEST(WineHostContract, NtdllExportsWineGetVersion) {
  const char* version = WineGetVersion();
  ASSERT_NE(version, nullptr);
  // A version text such as 8.0 or 5.0-rc1: it begins with a number and a dot.
  const std::string text = version;
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text.front()))) << text;
  EXPECT_NE(text.find('.'), std::string::npos) << text;
  RecordProperty("wine_get_version", text);
}

TEST(WineHostContract, DriveZIsTheHostRoot) {
  EXPECT_TRUE(OrnTest::Exists(L"Z:\\bin\\bash"));
  EXPECT_TRUE(OrnTest::Exists(L"Z:\\bin\\sh"));
  EXPECT_TRUE(OrnTest::Exists(L"Z:\\tmp"));
  EXPECT_TRUE(OrnTest::Exists(L"Z:\\etc\\passwd"));
}

TEST(WineHostContract, PrefixFolderIsNamedInTheEnvironmentAndHoldsDriveC) {
  const String prefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  ASSERT_FALSE(prefix.empty());
  ASSERT_EQ(prefix.front(), L'/');
  String dosPrefix = L"Z:" + prefix;
  for (wchar_t& ch : dosPrefix)
    if (ch == L'/') ch = L'\\';
  // A file made on drive C is the same file inside the prefix's drive_c.
  OrnTest::TempFolder folder;
  ASSERT_EQ(folder.Path().substr(0, 3), L"C:\\");
  OrnTest::WriteFileBytes(folder / L"marker.txt", "x");
  EXPECT_TRUE(OrnTest::Exists(dosPrefix + L"\\drive_c\\" + folder.Path().substr(3) + L"marker.txt"));
}

TEST(WineHostContract, RegistryKeyOfWineExistsUnderBothRoots) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    Rtl::UniqueRegKey key;
    EXPECT_EQ(::RegOpenKeyExW(root, L"Software\\Wine", 0, KEY_READ, key.put()), ERROR_SUCCESS);
  }
}

class HostShellStart : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(HostShellStart, StartsWithoutProcessHandleAndSharesFilesThroughDriveZ) {
  OrnTest::HostTempFolder folder;
  // Written through drive Z, run by the host shell, answered through drive Z.
  OrnTest::WriteFileBytes(folder.DosPath() + L"script.sh", "echo \"$0 ran\" > \"$1\"\n");
  String commandLine =
      String(GetParam()) + L" " + folder.NativePath() + L"script.sh" + L" " + folder.NativePath() + L"out.txt";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(
      ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      << ::GetLastError();
  EXPECT_EQ(info.hProcess, nullptr);
  const Rtl::UniqueProcessInfo process = Orn::AdoptStartedProcess(info);
  ASSERT_TRUE(OrnTest::WaitForFile(folder.DosPath() + L"out.txt"));
  // The shell may still be writing when the file appears.
  std::string output;
  for (int i = 0; i < 100 && output.find('\n') == std::string::npos; ++i) {
    output = OrnTest::ReadFileBytes(folder.DosPath() + L"out.txt");
    if (output.find('\n') == std::string::npos) ::Sleep(20);
  }
  EXPECT_EQ(output, Rtl::WideToUtf8(folder.NativePath() + L"script.sh") + " ran\n");
}

INSTANTIATE_TEST_SUITE_P(Shells, HostShellStart, ::testing::Values(L"/bin/bash", L"/bin/sh"));

}  // namespace
