/*
 * Tests the name's ending first, so that a path without ".app" costs no file system query, then
 * the folders and Info.plist from the outside in.
 */
#include "OrnLX/OrnLXUtils/files/AppBundle.h"

#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "core/OrnSysUtils/LongPath.h"

namespace Orn {

bool IsAppBundle(const String& path) {
  const String bundle = ExcludeTrailingBackslash(path);
  return EndsText(bundle, L".app") && DirectoryExistsLong(bundle, /*followLink=*/true) &&
         DirectoryExistsLong(bundle + L"\\Contents", /*followLink=*/true) &&
         FileExistsLong(bundle + L"\\Contents\\Info.plist", /*followLink=*/true);
}

}  // namespace Orn
