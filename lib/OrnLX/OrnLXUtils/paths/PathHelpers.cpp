/*
 * Plain text operations on paths; the disk is not consulted.
 */
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"

namespace Orn {

String IncludeTrailingBackslash(const String& path) {
  return !path.empty() && path.back() == L'\\' ? path : path + L'\\';
}

String ExcludeTrailingBackslash(const String& path) {
  return !path.empty() && path.back() == L'\\' ? path.substr(0, path.size() - 1) : path;
}

String ExtractFileNameNoExt(const String& path) {
  const std::size_t separator = path.find_last_of(L"\\:");
  const String name = separator == String::npos ? path : path.substr(separator + 1);
  // The dot is sought in the name alone, so C:\a.b\readme gives readme and is not cut inside the
  // folder's name.
  const std::size_t dot = name.rfind(L'.');
  return dot == String::npos ? name : name.substr(0, dot);
}

}  // namespace Orn
