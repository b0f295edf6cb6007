/*
 * Prepares the registry and the disk for a launcher run and clears both again. The install
 * functions note each file and folder in the fixture's two lists as they go, and TearDown works
 * through those lists, files before folders. The install key is deleted both before and after a
 * test, so a run that was cut short does not affect the next one. A test normally installs a
 * product, sets the install path and then runs the launcher through the message-box driver.
 */
#include "e2e/LauncherFixture.h"

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"

namespace OrnTest {

namespace {

constexpr const wchar_t* kInstallKey = L"Software\\Ornivox\\Vantrel";

// The product may still be ending when a test ends: its file can only go
// once it has.
void DeleteFileWhenFree(const Rtl::String& path) {
  // 500 attempts 20 ms apart give the file about ten seconds; after that it is left behind without
  // an error.
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND) return;
    ::Sleep(20);
  }
}

// In both views: a key that a test wrote for a 32-bit installer would be found
// by every later test.
void DeleteInstallKey() {
  for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    Rtl::UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_ALL_ACCESS | view, key.put()) != ERROR_SUCCESS)
      continue;
    ::RegDeleteTreeW(key.get(), nullptr);
    // RegDeleteTreeW with no subkey name empties the key but leaves the key itself. The handle is
    // closed before the key is deleted, since a deleted key lingers until its last handle is
    // closed.
    key.reset();
    ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, view, 0);
  }
}

}  // namespace

Rtl::String MakeFolderOfLength(const Rtl::String& base, std::size_t length) {
  Rtl::String folder = base;
  while (folder.size() < length) {
    const std::size_t room = length - folder.size();
    // A room of 61 is filled in one go: 60 plus a backslash would reach the length with nothing
    // after the separator. From a base of 10 to a length of 133: 60 and a backslash give 71, 60
    // and a backslash give 132, and one last x gives 133.
    folder += Rtl::String(room > 61 ? 60 : room, L'x');
    if (!::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) Rtl::RaiseLastOSError();
    if (folder.size() < length) folder += L'\\';
  }
  return folder;
}

void LauncherFixture::SetUp() { DeleteInstallKey(); }

void LauncherFixture::TearDown() {
  DeleteInstallKey();
  for (const Rtl::String& file : FFilesMade) DeleteFileWhenFree(file);
  // Parents were noted before their children, and RemoveDirectoryW takes only empty folders, so
  // the list is walked backwards.
  for (auto folder = FFoldersMade.rbegin(); folder != FFoldersMade.rend(); ++folder)
    ::RemoveDirectoryW(folder->c_str());
}

void LauncherFixture::MakeFolders(const Rtl::String& folder) {
  Rtl::String path = folder;
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  // Stops at a bare drive such as "C:" or at a folder that exists already. Such a folder is not
  // noted, so TearDown leaves it in place.
  if (path.size() <= 2 || ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  MakeFolders(path.substr(0, path.rfind(L'\\')));
  if (!::CreateDirectoryW(path.c_str(), nullptr)) Rtl::RaiseLastOSError();
  FFoldersMade.push_back(path);
}

Rtl::String LauncherFixture::InstallProductBytes(const Rtl::String& folder, std::string_view bytes) {
  MakeFolders(folder);
  Rtl::String productPath = folder;
  if (productPath.back() != L'\\') productPath += L'\\';
  productPath += L"Vantrel.exe";
  // Noted before it is written, so that a write that fails halfway is cleaned up too.
  FFilesMade.push_back(productPath);
  // Else the wait for this start's record would end at once on that one.
  for (const Rtl::String& left : {ProductRecordPath(productPath), ProductReadyPath(productPath)}) {
    FFilesMade.push_back(left);
    if (!::DeleteFileW(left.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) Rtl::RaiseLastOSError();
  }
  WriteFileBytes(productPath, bytes);
  return productPath;
}

Rtl::String LauncherFixture::InstallTestProduct(const Rtl::String& folder) {
  return InstallProductBytes(folder, ReadFileBytes(TestProductPath()));
}

::testing::AssertionResult EndedQuietlyWithZero(const MessageBoxSeen& seen) {
  if (!seen.exited) return ::testing::AssertionFailure() << "the launcher did not end";
  if (seen.shown)
    return ::testing::AssertionFailure() << "box shown: " << Rtl::WideToUtf8(seen.caption + L": " + seen.text);
  if (seen.exitCode != 0) return ::testing::AssertionFailure() << "exit code " << seen.exitCode;
  return ::testing::AssertionSuccess();
}

Rtl::String LauncherFixture::ProductRecordPath(const Rtl::String& productPath) {
  // "C:\A\Vantrel.exe" gives "C:\A\Vantrel.record.txt".
  return productPath.substr(0, productPath.rfind(L'.')) + L".record.txt";
}

Rtl::String LauncherFixture::ProductReadyPath(const Rtl::String& productPath) {
  return productPath.substr(0, productPath.rfind(L'.')) + L".ready.txt";
}

void LauncherFixture::SetInstallPath(const std::optional<Rtl::String>& installPath, REGSAM view) {
  Rtl::UniqueRegKey key;
  LONG result = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                  key.put(), nullptr);
  // A failed assertion leaves only this function; the calling test is marked as failed but runs
  // on.
  ASSERT_EQ(result, ERROR_SUCCESS);
  if (!installPath) return;
  // The size is in bytes and includes the terminating null: "C:\A" is stored as (4 + 1) * 2 = 10
  // bytes.
  result =
      ::RegSetValueExW(key.get(), L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(installPath->c_str()),
                       static_cast<DWORD>((installPath->size() + 1) * sizeof(wchar_t)));
  ASSERT_EQ(result, ERROR_SUCCESS);
}

MessageBoxSeen LauncherFixture::RunLauncher() { return RunAndAnswerMessageBox(QuoteArgument(LauncherPath())); }

Rtl::String LauncherFixture::LauncherPath() { return TestExeFolder() + L"Wineskin_Vantrel.exe"; }

Rtl::String LauncherFixture::TestProductPath() { return TestExeFolder() + L"TestProduct.exe"; }

}  // namespace OrnTest
