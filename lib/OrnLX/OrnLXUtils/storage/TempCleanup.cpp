#include "OrnLX/OrnLXUtils/storage/TempCleanup.h"

#include "OrnLX/OrnLXUtils/Unit.h"
#include "OrnLX/OrnLXUtils/files/FileEnumeration.h"
#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "OrnLX/OrnLXUtils/files/FileTimeStamp.h"
#include "OrnLX/OrnLXUtils/files/Links.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/DateTime.h"

namespace Orn {

namespace {

constexpr double kTempFileAgeDays = 1;
constexpr double kProcessTempAgeDays = 7;

// The sweeps delete what they list: links are neither listed nor entered.
constexpr TListOptions kSweepRecursive{.Recursive = true, .SkipLinks = true};
constexpr TListOptions kSweepDirect{.SkipLinks = true};

Rtl::TDateTime LastWrite(const String& path) { return GetFileTimeStamp(path, TFileTimeStampType::ftstTimeStamp); }

// The temporary folder when its old contents may be swept: the program's
// own folder, not a link, in the program itself; empty otherwise.
String SweepableTempDir() {
  if (!TempDirIsProgramsOwn() || !RunsInProgramItself()) return String();
  const String folder = GetTempDir();
  return IsLinkedFolder(folder) ? String() : folder;
}

}  // namespace

bool RunsInProgramItself() noexcept {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&RunsInProgramItself), &module))
    return false;
  return module == ::GetModuleHandleW(nullptr);
}

void CleanupTempFiles() {
  OrnLXUtils::IssuedTempFiles([](Rtl::TStringList& files) {
    for (int index = files.Count() - 1; index >= 0; --index) {
      // Deleting a link through Wine deletes its target: a name that became
      // a link (or may have) stays, with the link.
      if (LinkAnswerOf(files.Strings(index)) != TLinkAnswer::NotALink) continue;
      if (DeleteFileLong(files.Strings(index))) files.Delete(index);
    }
  });

  const String tempDir = SweepableTempDir();
  if (tempDir.empty()) return;
  TOrnStringList files;
  ListFiles(tempDir, files, L"*.*", kSweepRecursive);
  const Rtl::TDateTime now = Rtl::Now();
  for (const String& file : files)
    if (now - kTempFileAgeDays >= LastWrite(file)) DeleteFileLong(file);
}

void CleanupTempFolders() {
  TOrnStringList registered;
  OrnLXUtils::RegisteredTempFolders([&registered](Rtl::TStringList& folders) { registered.Assign(folders); });
  for (const String& folder : registered) {
    try {
      if (DirectoryExistsLong(folder, /*followLink=*/true)) RemoveFolderTree(folder, /*allowUndo=*/false);
      if (!DirectoryExistsLong(folder, /*followLink=*/true)) {
        OrnLXUtils::RegisteredTempFolders([&folder](Rtl::TStringList& folders) {
          const int index = folders.IndexOf(folder);
          if (index != -1) folders.Delete(index);
        });
      }
    } catch (const Rtl::Exception&) {
      // The next folder may fare better.
    }
  }

  const String tempDir = SweepableTempDir();
  if (tempDir.empty()) return;
  TOrnStringList folders;
  AppendFolders(tempDir, folders, kSweepRecursive);
  // Only empty folders go.
  for (const String& folder : folders) RemoveDirLong(folder);
}

void CleanupProcessTempDirs() {
  try {
    const String base = ProcessTempBase();
    if (base.empty() || !DirectoryExistsLong(base, /*followLink=*/true) || IsLinkedFolder(base)) return;
    TOrnStringList folders;
    ListFolders(base, folders, kSweepRecursive);
    folders.Insert(0, base);
    const Rtl::TDateTime now = Rtl::Now();
    // Deepest first, so that a folder emptied here can go with its parent.
    for (int folderIndex = folders.Count() - 1; folderIndex >= 0; --folderIndex) {
      const String& folder = folders.Strings(folderIndex);
      TOrnStringList entries;
      ListFiles(folder, entries, L"*.*", kSweepDirect);
      AppendFolders(folder, entries, kSweepDirect);
      for (int index = entries.Count() - 1; index >= 0; --index) {
        if (now - kProcessTempAgeDays > LastWrite(entries.Strings(index)) && DeleteFileLong(entries.Strings(index)))
          entries.Delete(index);
      }
      if (entries.Count() == 0) RemoveDirLong(folder);
    }
  } catch (const Rtl::Exception&) {
    // Left for the next run.
  }
}

}  // namespace Orn
