#include "support/TestFolders.h"

#include <exception>

#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"
#include "support/TestHostShell.h"

namespace OrnTest {

namespace {

// The prefix lifts the MAX_PATH limit but also turns off the usual path parsing, so the path must
// be absolute, with backslashes and no . or .. parts.
String ExtendedPath(const String& path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) return path;
  return L"\\\\?\\" + path;
}

// The counter separates calls within a process, the process id processes that run together, and
// the tick count a later process that is given the same id.
String UniqueName() {
  static LONG counter = 0;
  return std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(::GetTickCount64()) + L"_" +
         std::to_wstring(::InterlockedIncrement(&counter));
}

}  // namespace

TempFolder::TempFolder() {
  const String root = Rtl::TempPath() + L"OrnTests\\";
  ::CreateDirectoryW(root.c_str(), nullptr);
  // The shared root often exists already, so only the creation of the folder below it is checked.
  FPath = root + UniqueName() + L"\\";
  if (!::CreateDirectoryW(FPath.c_str(), nullptr)) Rtl::RaiseLastOSError();
}

TempFolder::~TempFolder() { RemoveTree(FPath); }

HostTempFolder::HostTempFolder() : FName(L"orn-tests-" + UniqueName()) {
  if (!::CreateDirectoryW(DosPath().c_str(), nullptr)) Rtl::RaiseLastOSError();
}

HostTempFolder::~HostTempFolder() {
  // By the host: Wine cannot list every host name nor a dangling link, and
  // deleting a link through Wine deletes its target.
  try {
    // Runs in the parent folder, because RunHostCommand waits for a marker file in its working
    // folder, and that must outlive the rm.
    RunHostCommand(L"Z:\\tmp", L"rm -rf -- " + ShellWord(L"/tmp/" + FName));
  } catch (const std::exception&) {
    // Nothing more can be done safely.
  }
}

String CurrentFolder() { return Rtl::CurrentFolder(); }

bool WaitForFile(const String& path, unsigned timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    // Looked for before the deadline is checked, so a timeout of 0 still gets one look.
    if (::GetFileAttributesW(ExtendedPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(20);
  }
}

bool WaitForFileMatching(const String& pattern, unsigned timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    WIN32_FIND_DATAW found;
    if (Rtl::UniqueFindHandle(::FindFirstFileW(ExtendedPath(pattern).c_str(), &found))) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(20);
  }
}

String MakeLongFolder(const String& base, std::size_t longerThan) {
  String folder = base;
  // Each round adds 61 characters: from a base of 40 the lengths 101, 162, 223 and 284 pass 280
  // with the folders a to d. The base must end with a backslash, or the first letters join its
  // last name; one that is already long enough comes back unchanged.
  for (wchar_t c = L'a'; folder.size() <= longerThan; ++c) {
    folder += String(60, c) + L"\\";
    if (!::CreateDirectoryW(ExtendedPath(folder).c_str(), nullptr)) Rtl::RaiseLastOSError();
  }
  return folder;
}

// Works depth first, because a folder can be removed only once it is empty. Failed deletions are
// not reported; what cannot be deleted stays.
void RemoveTree(const String& path) noexcept {
  String folder = ExtendedPath(path);
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (find) {
    do {
      const String name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const String child = folder + L"\\" + name;
      ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      // A link to a folder carries the directory flag too, and entering it would delete the
      // contents of its target.
      const bool isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isLink) {
        RemoveTree(child);
      } else if (!::DeleteFileW(child.c_str())) {
        ::RemoveDirectoryW(child.c_str());
      }
    } while (::FindNextFileW(find.get(), &found));
  }
  ::RemoveDirectoryW(folder.c_str());
}

namespace {

// The path as the system takes it beyond 260 characters.
String LongForm(const String& path) {
  // A relative path, a network path or one already prefixed has no colon at index 1 and passes
  // unchanged.
  return path.size() >= MAX_PATH && path.size() > 2 && path[1] == L':' ? L"\\\\?\\" + path : path;
}

}  // namespace

bool Exists(const String& path) { return ::GetFileAttributesW(LongForm(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const String& path) {
  const DWORD attributes = ::GetFileAttributesW(LongForm(path).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so a missing path would pass the folder test alone.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolder(const String& path) {
  if (!::CreateDirectoryW(LongForm(path).c_str(), nullptr)) Rtl::RaiseLastOSError();
}

std::vector<String> SplitLines(const String& text, const String& separator) {
  std::vector<String> lines;
  std::size_t start = 0;
  // Empty pieces between separators are kept: "a\n\nb" gives a, an empty piece and b. The
  // separator must not be empty, as start would then never advance.
  for (std::size_t at = text.find(separator); at != String::npos; at = text.find(separator, start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void WriteFileBytes(const String& path, std::string_view bytes) {
  Rtl::UniqueHandle file(::CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Rtl::RaiseLastOSError();
  DWORD written = 0;
  if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    Rtl::RaiseLastOSError();
}

std::string ReadFileBytes(const String& path) {
  // Shares everything, so that a file another program still has open for writing or deletion can
  // be read, if that program shares reading.
  Rtl::UniqueHandle file(::CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Rtl::RaiseLastOSError();
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

void MakeFileOld(const String& path) {
  const Rtl::UniqueHandle file(
      ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) Rtl::RaiseLastOSError();
  // The third member is the day of the week, which the conversion ignores: this is 1 January 2001,
  // 12:00 UTC.
  const SYSTEMTIME old{2001, 1, 1, 1, 12, 0, 0, 0};
  FILETIME time{};
  ::SystemTimeToFileTime(&old, &time);
  if (!::SetFileTime(file.get(), nullptr, nullptr, &time)) Rtl::RaiseLastOSError();
}

std::uint64_t LastWriteTime(const String& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) Rtl::RaiseLastOSError();
  // The high half counts units of 2^32: high 1 and low 5 give 4294967301.
  return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
         data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace OrnTest
