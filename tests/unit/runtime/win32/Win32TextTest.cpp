// The named Win32 text calls: each answers the whole text, paths beyond
// MAX_PATH included where the system gives them, and each failure leaves or
// raises the call's own error.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Rtl::String;

constexpr LCID kEnglishUnitedStates = 0x0409;

// Compares by character code without regard to case, since the system may report a path in another
// case than the test wrote it.
bool SameText(const String& a, const String& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

TEST(Win32Text, FullPathNameOfAPathBeyondMaxPath) {
  String deep = L"C:\\";
  // The three characters of the root and eight parts of 50 make 403, well past the 260 of
  // MAX_PATH, while each name stays within the 255 that a single part may have. The folders are
  // never created, so the answer has to come from the text alone.
  for (int part = 0; part < 8; ++part) deep += String(49, static_cast<wchar_t>(L'a' + part)) + L"\\";
  ASSERT_GT(deep.size(), 400u);
  EXPECT_EQ(Rtl::FullPathName(deep + L"x\\..\\.\\name.txt"), deep + L"name.txt");
  String full;
  ASSERT_TRUE(Rtl::TryFullPathName(deep + L"name.txt", full));
  EXPECT_EQ(full, deep + L"name.txt");
}

TEST(Win32Text, FullPathNameTakesARelativePathFromTheWorkingFolder) {
  OrnTest::TempFolder folder;
  // The working folder belongs to the whole process, so the old one is kept here and set again
  // before the results are checked; a failed check then leaves later tests where they were.
  const String old = Rtl::CurrentFolder();
  ASSERT_TRUE(::SetCurrentDirectoryW(folder.Path().c_str()));
  const String full = Rtl::FullPathName(L"sub\\..\\name.txt");
  const String current = Rtl::CurrentFolder();
  ::SetCurrentDirectoryW(old.c_str());
  EXPECT_EQ(full, folder / L"name.txt");
  // The working folder as it was set, without its trailing backslash.
  EXPECT_EQ(current + L"\\", folder.Path());
}

TEST(Win32Text, FinalPathNameOfAFolderIsItsExtendedForm) {
  OrnTest::TempFolder folder;
  const String deep = folder / L"sub";
  ASSERT_TRUE(::CreateDirectoryW(deep.c_str(), nullptr));
  // An access of 0 is enough to ask for the name, and CreateFileW opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  const Rtl::UniqueHandle entry(::CreateFileW(deep.c_str(), 0,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(entry);
  String finalPath;
  ASSERT_TRUE(Rtl::TryFinalPathName(entry.get(), finalPath));
  EXPECT_TRUE(SameText(finalPath, L"\\\\?\\" + deep)) << testing::PrintToString(finalPath);
}

// Wine 8 reads final paths into a MAX_PATH buffer of its own, and fails
// past it whatever the caller's buffer: a long one is read all the same, in
// the short one's form, host links resolved.
TEST(Win32Text, FinalPathNameBeyondMaxPathResolvesHostLinks) {
  OrnTest::HostTempFolder host;
  const String deep = OrnTest::MakeLongFolder(host.Path(), 300);
  // Both folders get the same four entries, so the short path and the long one can be held to the
  // same answers.
  for (const String& folder : {host.Path(), deep}) {
    OrnTest::WriteFileBytes(folder + L"plain.txt", "p");
    OrnTest::MakeFolder(folder + L"sub");
    // The target comes before the name of the link.
    OrnTest::MakeHostSymlink(folder, L"plain.txt", L"file-link.txt");
    OrnTest::MakeHostSymlink(folder, L"sub", L"folder-link");
  }
  struct Case {
    const wchar_t* name;
    const wchar_t* finalName;
  };
  for (const String& folder : {host.Path(), deep}) {
    for (const Case& c : {Case{L"plain.txt", L"plain.txt"}, Case{L"sub", L"sub"},
                          Case{L"file-link.txt", L"plain.txt"}, Case{L"folder-link", L"sub"}}) {
      // The extended prefix lets CreateFileW take a path past MAX_PATH. The links are followed on
      // opening, as FILE_FLAG_OPEN_REPARSE_POINT is not given.
      const Rtl::UniqueHandle entry(::CreateFileW((L"\\\\?\\" + folder + c.name).c_str(), 0,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
      ASSERT_TRUE(entry) << testing::PrintToString(folder + c.name);
      String finalPath;
      EXPECT_TRUE(Rtl::TryFinalPathName(entry.get(), finalPath)) << testing::PrintToString(folder + c.name);
      // For a link the name wanted is its target's: folder-link has to give sub. Unlike the test
      // of a plain folder above, this one compares the case as well.
      EXPECT_EQ(finalPath, L"\\\\?\\" + folder + c.finalName);
    }
  }
}

// The result and the error are fixed here; what becomes of the stale text is left open.
TEST(Win32Text, FinalPathNameOfNoHandleFailsWithTheCallsError) {
  String finalPath = L"stale";
  EXPECT_FALSE(Rtl::TryFinalPathName(INVALID_HANDLE_VALUE, finalPath));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Win32Text, ModuleFileNameOfALoadedLibrary) {
  EXPECT_TRUE(
      SameText(Rtl::ModuleFileName(::GetModuleHandleW(L"kernel32.dll")), L"C:\\windows\\system32\\kernel32.dll"));
  String name;
  // Modules are loaded at multiples of 64 KB, so 0x10 cannot be the handle of one.
  EXPECT_FALSE(Rtl::TryModuleFileName(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x10)), name));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Win32Text, TempPathFollowsTmpAndEndsInABackslash) {
  OrnTest::TempFolder folder;
  // TMP is set without the backslash, so the one at the end of the result has to be added on the
  // way. TMP is the first variable that Windows looks at for this path.
  const String withoutBackslash = folder.Path().substr(0, folder.Path().size() - 1);
  OrnTest::ScopedEnvironmentVariable tmp(L"TMP", withoutBackslash.c_str());
  EXPECT_EQ(Rtl::TempPath(), folder.Path());
}

TEST(Win32Text, LocaleInfoReadsSettingsLongerThanItsFirstBuffer) {
  struct Case {
    LCTYPE type;
    const wchar_t* value;
  };
  // The values grow from 7 to 13 and 23 characters. They are the English names of the locale, so
  // they do not depend on the language of the system.
  for (const Case& c : {Case{LOCALE_SENGLANGUAGE, L"English"}, Case{LOCALE_SENGCOUNTRY, L"United States"},
                        Case{LOCALE_SENGLISHDISPLAYNAME, L"English (United States)"}}) {
    String value;
    ASSERT_TRUE(Rtl::TryLocaleInfo(kEnglishUnitedStates, c.type, value)) << c.type;
    EXPECT_EQ(value, c.value);
  }
}

// The locale is the valid one used above, so the failure can only come from the setting.
TEST(Win32Text, LocaleInfoOfAnUnknownSettingFails) {
  String value = L"stale";
  EXPECT_FALSE(Rtl::TryLocaleInfo(kEnglishUnitedStates, 0x7FFF, value));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(Win32Text, UserNameIsTheSessionsUser) {
  String name;
  ASSERT_TRUE(Rtl::TryUserName(name));
  EXPECT_FALSE(name.empty());
  // Holds as long as the test process runs with the USERNAME of its own session.
  EXPECT_EQ(name, Rtl::EnvironmentVariable(L"USERNAME"));
}

}  // namespace
