/*
 * Completes a folder path so that a name can follow.
 */
#include "OrnLX/OrnLXUtils/PathHelpers.h"

namespace Orn {

String IncludeTrailingBackslash(const String& path) {
  return !path.empty() && path.back() == L'\\' ? path : path + L'\\';
}

}  // namespace Orn
