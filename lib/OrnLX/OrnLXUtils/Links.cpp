/*
 * Recognises links by comparing where the system says an entry ends up with where its folder says
 * it should be. FinalPathOf supplies both paths, IsLinkEntry compares them, and IsLinkedFolder and
 * TreeHoldsLink apply that test to one folder or a whole tree. IsLinkEntry and TreeHoldsLink
 * answer true in doubt, whereas IsLinkedFolder answers false for a path without a backslash or
 * readable attributes.
 */
#include "OrnLX/OrnLXUtils/Links.h"

#include <memory>

#include "OrnLX/OrnLXUtils/PathHelpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/SearchRec.h"
#include "runtime/Unique.h"

namespace Orn {

namespace {

constexpr DWORD kFinalPathBufferLength = 32767;

bool SamePath(const String& a, const String& b) noexcept {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                /*bIgnoreCase=*/TRUE) == CSTR_EQUAL;
}

bool IsDotEntry(const String& name) noexcept { return name == L"." || name == L".."; }

}  // namespace

String FinalPathOf(const String& path) {
  // No access asked: held files open too, whatever their sharing.
  Rtl::UniqueHandle entry(::CreateFileW(LongFileName(path, /*resolveLink=*/false).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry) return {};
  auto buffer = std::make_unique<wchar_t[]>(kFinalPathBufferLength);
  const DWORD length = ::GetFinalPathNameByHandleW(entry.get(), buffer.get(), kFinalPathBufferLength, 0);
  // Too small a buffer makes the call return the size it needs, so a length not below the buffer
  // size is a failure too.
  if (length == 0 || length >= kFinalPathBufferLength) return {};
  return String(buffer.get(), length);
}

bool IsLinkEntry(const String& folderFinalPath, const String& folder, const String& name, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  if (folderFinalPath.empty()) return true;
  const String finalPath = FinalPathOf(IncludeTrailingBackslash(folder) + name);
  // In \\?\C:\data a plain a.txt ends at \\?\C:\data\a.txt; an end at \\?\D:\a.txt marks a link.
  return finalPath.empty() || !SamePath(finalPath, IncludeTrailingBackslash(folderFinalPath) + name);
}

bool IsLinkedFolder(const String& folder) {
  const String path = ExcludeTrailingBackslash(folder);
  const std::size_t separator = path.rfind(L'\\');
  if (separator == String::npos) return false;
  const String parent = path.substr(0, separator + 1);
  const String name = path.substr(separator + 1);
  const DWORD attributes = FileGetAttrLong(path, /*resolveLink=*/false);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return IsLinkEntry(FinalPathOf(parent), parent, name, attributes);
}

bool TreeHoldsLink(const String& folder) {
  const String base = IncludeTrailingBackslash(folder);
  const String baseFinal = FinalPathOf(base);
  if (baseFinal.empty()) return true;
  Rtl::TSearchRec rec;
  DWORD result = Rtl::FindFirst(LongFileName(base + L"*", /*resolveLink=*/false), Rtl::faAnyFile, rec);
  if (result != 0) return result != ERROR_FILE_NOT_FOUND && result != ERROR_NO_MORE_FILES;
  for (; result == 0; result = Rtl::FindNext(rec)) {
    if (IsDotEntry(rec.Name)) continue;
    if (IsLinkEntry(baseFinal, base, rec.Name, rec.Attr)) return true;
    // Links have returned above, so the descent cannot follow one out of the tree or into a loop.
    if ((rec.Attr & FILE_ATTRIBUTE_DIRECTORY) && TreeHoldsLink(base + rec.Name)) return true;
  }
  return result != ERROR_NO_MORE_FILES;
}

}  // namespace Orn
