/*
 * Collects paths below a folder with two recursive walkers behind the four public functions.
 * CollectFolders adds a sub-folder and enters it at once; CollectFiles adds one folder's files,
 * then has CollectFolders list the direct sub-folders and calls itself on each. The public
 * functions differ only in clearing the list first or not. Where the loop guard applies, one
 * visited list per public call is handed down through the whole walk.
 */
#include "OrnLX/OrnLXUtils/files/FileEnumeration.h"

#include <memory>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/files/AppBundle.h"
#include "OrnLX/OrnLXUtils/files/FileSearch.h"
#include "OrnLX/OrnLXUtils/files/Links.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";

// Every kind of entry but folders.
constexpr DWORD kFileAttributes = 0x1EF;
// Without the hidden and system bits here, the search drops such folders, so a recursive file walk
// does not reach the files below them either.
constexpr DWORD kFolderAttributes = Rtl::faDirectory;

// Wine lists host names as they are; these cannot stand first in a Windows name.
bool BeginsWithForbiddenCharacter(const String& name) noexcept {
  return !name.empty() && String(L"\\/:*?\"<>|").find(name.front()) != String::npos;
}

void CheckCancel(const TListOptions& options) {
  if (options.Progress) options.Progress->CheckCancel();
}

// The folder's final path when links are to be skipped; empty otherwise.
String FinalPathForLinks(const TListOptions& options, const String& folder) {
  return options.SkipLinks ? FinalPathNameLong(folder) : String();
}

bool SkipAsLink(const TListOptions& options, const String& folderFinalPath, const String& folder,
                const Rtl::TSearchRec& rec) {
  return options.SkipLinks && IsLinkEntry(folderFinalPath, folder, rec.Name, rec.Attr);
}

// The physical host paths of the folders listed so far in one walk.
using TVisited = Rtl::TStringList;

// Null means no guard: FirstVisit then lets every folder through without asking the host.
std::unique_ptr<TVisited> MakeVisitedList(const TListOptions& options) {
  if (!options.GuardLinkLoops || !options.Recursive || !IsWine()) return nullptr;
  auto visited = std::make_unique<TVisited>();
  visited->SetSorted(true);
  visited->SetCapacity(1000);
  return visited;
}

// False for a folder whose physical path is in the visited list; records it otherwise.
bool FirstVisit(TVisited* visited, const String& path) {
  if (!visited) return true;
  const String physical = Wine_ResolveSymLink(path, /*returnNative=*/true);
  if (visited->IndexOf(physical) != -1) return false;
  visited->Add(physical);
  return true;
}

void CollectFolders(const String& folder, Rtl::TStringList& list, const TListOptions& options, TVisited* visited) {
  ForceDirectoryExists(folder, TForceMessageType::fmUser);
  const String base = IncludeTrailingBackslash(folder);
  if (!DirectoryExistsLong(base, /*followLink=*/true)) return;
  const String baseFinal = FinalPathForLinks(options, base);
  Rtl::TSearchRec rec;
  // When access is denied and ignored, the result is non-zero, so the loop is passed over and the
  // folder counts as empty.
  DWORD result = FindFirstChecked(base + L"*.*", kFolderAttributes, rec, options.IgnoreAccessDenied,
                                  /*limitToFolders=*/false);
  for (; result == 0; result = FindNextChecked(rec)) {
    CheckCancel(options);
    if (!IsSubFolderEntry(rec)) continue;
    if (BeginsWithForbiddenCharacter(rec.Name) && IsWine()) continue;
    const String path = base + rec.Name;
    // FirstVisit must stay the last test, because it records the folder: one left out as a bundle
    // or link would otherwise count as met, and the same physical folder reached later by another
    // path would be lost.
    if (options.SkipBundles && IsAppBundle(path)) continue;
    if (SkipAsLink(options, baseFinal, base, rec)) continue;
    if (!FirstVisit(visited, path)) continue;
    list.Add(path);
    // A link whose target is missing is listed but not entered; the recursive call would raise for
    // it in ForceDirectoryExists.
    if (options.Recursive && DirectoryExistsLong(path, /*followLink=*/true))
      CollectFolders(path, list, options, visited);
  }
}

void CollectFiles(const String& folder, Rtl::TStringList& list, const String& mask, const TListOptions& options,
                  TVisited* visited) {
  ForceDirectoryExists(folder, TForceMessageType::fmUser);
  const String base = IncludeTrailingBackslash(folder);
  if (!DirectoryExistsLong(base, /*followLink=*/true)) return;
  const String baseFinal = FinalPathForLinks(options, base);
  {
    // The inner block ends the search record's life, and with it the open search, before the
    // descent into sub-folders begins.
    Rtl::TSearchRec rec;
    DWORD result = FindFirstChecked(base + mask, kFileAttributes, rec, options.IgnoreAccessDenied,
                                    /*limitToFolders=*/false);
    for (; result == 0; result = FindNextChecked(rec)) {
      CheckCancel(options);
      RTL_ASSERT(!(rec.Attr & Rtl::faDirectory), kUnit);
      if (SkipAsLink(options, baseFinal, base, rec)) continue;
      list.Add(base + rec.Name);
    }
  }
  if (!options.Recursive) return;
  Rtl::TStringList subFolders;
  // One level only, since CollectFiles descends by itself. With Recursive left on, the top call
  // would get both a and a\b, and the call for a would get a\b again, adding b's files twice. The
  // mask is not applied to folders, so "*.txt" is looked for in sub-folders of any name.
  TListOptions direct = options;
  direct.Recursive = false;
  CollectFolders(base, subFolders, direct, visited);
  for (const String& subFolder : subFolders)
    if (DirectoryExistsLong(subFolder, /*followLink=*/true)) CollectFiles(subFolder, list, mask, options, visited);
}

}  // namespace

void ListFiles(const String& folder, Rtl::TStringList& list, const String& mask, const TListOptions& options) {
  Rtl::TUpdateBracket bracket(list);
  list.Clear();
  // The temporary visited list lives until the end of this full expression, so the raw pointer
  // stays valid for the whole walk.
  CollectFiles(folder, list, mask, options, MakeVisitedList(options).get());
}

void AppendFiles(const String& folder, Rtl::TStringList& list, const String& mask, const TListOptions& options) {
  Rtl::TUpdateBracket bracket(list);
  CollectFiles(folder, list, mask, options, MakeVisitedList(options).get());
}

void ListFolders(const String& folder, Rtl::TStringList& list, const TListOptions& options) {
  Rtl::TUpdateBracket bracket(list);
  list.Clear();
  CollectFolders(folder, list, options, MakeVisitedList(options).get());
}

void AppendFolders(const String& folder, Rtl::TStringList& list, const TListOptions& options) {
  Rtl::TUpdateBracket bracket(list);
  CollectFolders(folder, list, options, MakeVisitedList(options).get());
}

// The folder bit must be tested although the search asked for folders: attributes only exclude
// special entries, so plain files come through too.
bool IsSubFolderEntry(const Rtl::TSearchRec& rec) {
  return (rec.Attr & Rtl::faDirectory) && rec.Name != L"." && rec.Name != L"..";
}

}  // namespace Orn
