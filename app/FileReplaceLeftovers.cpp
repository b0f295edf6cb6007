#include "FileReplaceLeftovers.h"

#include "core/OrnSysUtils/LongPath.h"
#include "runtime/text/Format.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"

namespace Launcher {

using Rtl::String;

namespace {

constexpr wchar_t kTemporaryInfix[] = L".~";
constexpr wchar_t kTemporarySuffix[] = L".tmp";
constexpr std::size_t kTemporaryDigits = 8 + 3;

bool IsUpperHexDigit(wchar_t c) noexcept { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'); }

bool SamePath(const String& a, const String& b) noexcept {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                /*bIgnoreCase=*/TRUE) == CSTR_EQUAL;
}

String FinalPathOfHandle(HANDLE handle) {
  String finalPath;
  return Rtl::TryFinalPathName(handle, finalPath) ? finalPath : String();
}

// The file is opened without sharing, so a save still writing or moving its
// temporary file keeps it; what it is (a plain file in this very folder, not
// a link: Wine shows a host link to a file as that file) is judged on the
// same handle that deletes it.
void RemoveIfPlainFile(const String& folder, const String& name) {
  const String path = folder + name;
  Rtl::UniqueHandle file(::CreateFileW(Orn::LongFileName(path, /*resolveLink=*/false).c_str(),
                                       DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) return;
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return;
  if (!SamePath(FinalPathOfHandle(file.get()), path)) return;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

String TemporaryFileName(const String& target, unsigned attempt) {
  return target + kTemporaryInfix + Rtl::IntToHex(::GetCurrentProcessId(), 8) + Rtl::IntToHex(attempt, 3) +
         kTemporarySuffix;
}

bool IsTemporaryFileNameOf(const String& name, const String& fileName) {
  const String head = fileName + kTemporaryInfix;
  if (name.size() != head.size() + kTemporaryDigits + String(kTemporarySuffix).size()) return false;
  if (!name.starts_with(head) || !name.ends_with(kTemporarySuffix)) return false;
  for (std::size_t at = head.size(); at < head.size() + kTemporaryDigits; ++at)
    if (!IsUpperHexDigit(name[at])) return false;
  return true;
}

void RemoveLeftoverTemporaryFiles(const String& path) {
  // Temporary files lie beside the file that is replaced, in its final folder.
  const String target = Orn::FinalPathNameLong(path);
  const std::size_t separator = target.rfind(L'\\');
  if (target.empty() || separator == String::npos) return;
  const String folder = target.substr(0, separator + 1);
  const String fileName = target.substr(separator + 1);

  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(
      ::FindFirstFileExW((folder + fileName + kTemporaryInfix + L"*" + kTemporarySuffix).c_str(), FindExInfoBasic,
                         &found, FindExSearchNameMatch, nullptr, 0));
  if (!find) return;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (IsTemporaryFileNameOf(found.cFileName, fileName)) RemoveIfPlainFile(folder, found.cFileName);
  } while (::FindNextFileW(find.get(), &found));
}

}  // namespace Launcher
