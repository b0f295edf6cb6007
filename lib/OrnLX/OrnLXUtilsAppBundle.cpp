/*
 * Recognises a macOS application bundle by its ending and its Contents\Info.plist; the ending is
 * tested first, which spares other paths the disk checks.
 */
#include "OrnLX/OrnLXUtilsAppBundle.h"

#include "OrnLX/OrnLXUtilsPathHelpers.h"
#include "OrnLX/OrnLXUtilsStrings.h"
#include "core/OrnSysUtilsLongPath.h"

namespace Orn {

bool IsAppBundle(const String& path) {
  // Lets "X.app\" pass the ending test too.
  const String bundle = ExcludeTrailingBackslash(path);
  return EndsText(bundle, L".app") && DirectoryExistsLong(bundle, /*followLink=*/true) &&
         DirectoryExistsLong(bundle + L"\\Contents", /*followLink=*/true) &&
         FileExistsLong(bundle + L"\\Contents\\Info.plist", /*followLink=*/true);
}

}  // namespace Orn
