/*
 * Creates a folder path one level at a time. ForceDirectories drops trailing backslashes, lets
 * RootLength mark the drive or share that must not be created, then gathers missing levels from
 * the innermost outwards and creates them in reverse order. Nothing is kept between calls, and a
 * failed level leaves its code in the thread's last error.
 */
#include "Directories.h"

#include <vector>

#include "runtime/errors/Exceptions.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

namespace {

bool StartsWith(const String& text, const wchar_t* prefix) noexcept { return text.rfind(prefix, 0) == 0; }

// Length of the part that names the drive or share: "C:", "\\server\share",
// and the same behind "\\?\" or "\\?\UNC\". Levels are created below it.
std::size_t RootLength(const String& path) noexcept {
  std::size_t start = 0;
  bool network = false;
  if (StartsWith(path, L"\\\\?\\UNC\\")) {
    start = 8;
    network = true;
  } else if (StartsWith(path, L"\\\\?\\")) {
    start = 4;
  } else if (StartsWith(path, L"\\\\")) {
    start = 2;
    network = true;
  }
  // For "\\srv\data\a" the server ends at index 5 and the share at index 10, so the root is the 10
  // characters "\\srv\data".
  if (network) {
    const std::size_t server = path.find(L'\\', start);
    if (server == String::npos) return path.size();
    const std::size_t share = path.find(L'\\', server + 1);
    return share == String::npos ? path.size() : share;
  }
  if (path.size() >= start + 2 && path[start + 1] == L':') return start + 2;
  return start;
}

bool IsFolder(const String& path) noexcept {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool ForceDirectories(const String& path) {
  if (path.empty()) throw EInOutError(L"Unable to create directory");
  String folder = path;
  while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
  const std::size_t root = RootLength(folder);

  // Walk up to the first level that exists, then create downwards.
  std::vector<String> missing;
  while (folder.size() > root && !IsFolder(folder)) {
    missing.push_back(folder);
    const std::size_t separator = folder.rfind(L'\\');
    // A relative path such as "a\b" ends here once "a" is collected, as no separator is left.
    if (separator == String::npos || separator < root) break;
    folder.resize(separator);
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    if (::CreateDirectoryW(level->c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    // A plain file of the same name gives this code too, hence the folder test.
    if (error == ERROR_ALREADY_EXISTS && IsFolder(*level)) continue;
    ::SetLastError(error);
    return false;
  }
  return true;
}

}  // namespace Rtl
