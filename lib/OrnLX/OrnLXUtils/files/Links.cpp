/*
 * Tells links from real entries by comparing where the system says an entry ends up with where its
 * folder says it should be. LinkAnswerOf and TreeHoldsLink first bring the path to one spelling
 * through NormalisedEntryPath, then compare final paths with SamePath; TreeHoldsLink does so for
 * the entries it lists, through IsLinkEntry. Nothing is remembered between calls. Where a place
 * cannot be read, IsLinkEntry, IsLinkedFolder and TreeHoldsLink lean towards a link, so a caller
 * about to delete holds back.
 */
#include "OrnLX/OrnLXUtils/files/Links.h"

#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/system/SearchRec.h"

namespace Orn {

namespace {

bool SamePath(const String& a, const String& b) noexcept {
  // A failed comparison returns 0, which is not CSTR_EQUAL, so it counts as two different places.
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                /*bIgnoreCase=*/TRUE) == CSTR_EQUAL;
}

bool IsDotEntry(const String& name) noexcept { return name == L"." || name == L".."; }

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";

// The path with every trailing backslash removed, except a drive root's.
String WithoutTrailingBackslashes(String path) {
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

// A final path in its plain form: without "\\?\" ("\\?\UNC\" back to "\\").
String PlainFinalPath(const String& finalPath) {
  // The UNC form is tested first because it also begins with the shorter prefix:
  // "\\?\UNC\srv\share" loses 8 characters and becomes "\\srv\share", where the second test would
  // leave "UNC\srv\share".
  if (finalPath.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + finalPath.substr(8);
  if (finalPath.rfind(kExtendedPrefix, 0) == 0) return finalPath.substr(4);
  return finalPath;
}

// The entry's name as its folder lists it; empty when it is not listed.
String ListedName(const String& fullPath) {
  // A wildcard in the last part would be searched as a pattern and could return another entry's
  // name.
  if (fullPath.find_first_of(L"*?", fullPath.rfind(L'\\') + 1) != String::npos) return {};
  Rtl::TSearchRec rec;
  if (Rtl::FindFirst(LongFileName(fullPath, /*resolveLink=*/false), Rtl::faAnyFile, rec) != 0) return {};
  return rec.Name;
}

}  // namespace

bool IsLinkEntry(const String& folderFinalPath, const String& folder, const String& name, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  if (folderFinalPath.empty()) return true;
  const String finalPath = FinalPathNameLong(IncludeTrailingBackslash(folder) + name);
  // With the folder at "C:\Data" and the name "a.txt", a final path of "C:\Other\a.txt" means a
  // link; a difference in letter case alone does not.
  return finalPath.empty() || !SamePath(finalPath, IncludeTrailingBackslash(folderFinalPath) + name);
}

String NormalisedEntryPath(const String& path) {
  const String full = WithoutTrailingBackslashes(Rtl::ExpandFileName(path));
  const std::size_t separator = full.rfind(L'\\');
  if (separator == String::npos || separator + 1 == full.size()) return full;
  // The folder's place as the system found it (its links resolved), and the
  // entry's own name as listed: the entry itself stays what it is.
  const String parentFinal = PlainFinalPath(FinalPathNameLong(full.substr(0, separator + 1)));
  const String listed = ListedName(full);
  // Both halves are needed: a resolved folder with an unlisted name, or the reverse, falls back to
  // the full path unchanged.
  if (parentFinal.empty() || listed.empty()) return full;
  return IncludeTrailingBackslash(parentFinal) + listed;
}

TLinkAnswer LinkAnswerOf(const String& path) {
  const String entry = NormalisedEntryPath(path);
  const std::size_t separator = entry.rfind(L'\\');
  // A drive root, or nothing that names an entry.
  if (separator == String::npos || separator + 1 == entry.size()) return TLinkAnswer::NotALink;
  const DWORD attributes = FileGetAttrLong(entry, /*resolveLink=*/false);
  if (attributes == INVALID_FILE_ATTRIBUTES) return TLinkAnswer::NotALink;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return TLinkAnswer::Link;
  const String parent = entry.substr(0, separator + 1);
  const String name = entry.substr(separator + 1);
  const String parentFinal = FinalPathNameLong(parent);
  const String entryFinal = FinalPathNameLong(entry);
  // This must come before the comparison, since an empty final path would never match and would
  // pass for a definite Link.
  if (parentFinal.empty() || entryFinal.empty()) return TLinkAnswer::CannotTell;
  return SamePath(entryFinal, IncludeTrailingBackslash(parentFinal) + name) ? TLinkAnswer::NotALink
                                                                            : TLinkAnswer::Link;
}

bool IsLinkedFolder(const String& folder) { return LinkAnswerOf(folder) != TLinkAnswer::NotALink; }

bool TreeHoldsLink(const String& folder) {
  const String base = IncludeTrailingBackslash(NormalisedEntryPath(folder));
  const String baseFinal = FinalPathNameLong(base);
  if (baseFinal.empty()) return true;
  Rtl::TSearchRec rec;
  DWORD result = Rtl::FindFirst(LongFileName(base + L"*", /*resolveLink=*/false), Rtl::faAnyFile, rec);
  // Only these two errors mean an empty folder; any other failure leaves the contents unknown and
  // answers true.
  if (result != 0) return result != ERROR_FILE_NOT_FOUND && result != ERROR_NO_MORE_FILES;
  for (; result == 0; result = Rtl::FindNext(rec)) {
    if (IsDotEntry(rec.Name)) continue;
    // Tested before the descent below, so that the recursion never follows a link out of the tree
    // or round in a circle.
    if (IsLinkEntry(baseFinal, base, rec.Name, rec.Attr)) return true;
    if ((rec.Attr & FILE_ATTRIBUTE_DIRECTORY) && TreeHoldsLink(base + rec.Name)) return true;
  }
  // The listing proves the folder free of links only if it ran to its end; another error may have
  // hidden entries.
  return result != ERROR_NO_MORE_FILES;
}

}  // namespace Orn
