// A child process whose HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are two keys
// of the parent's own test key. The parent writes the values the child is to
// find (such as administrator overrides under Software\Wine); the child reads
// them through the ordinary root keys. The prefix's real keys, which tests
// running at the same time read, are never touched.
#pragma once

#include <optional>
#include <utility>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"
#include "support/TestEnvironment.h"
#include "support/TestRegistry.h"

namespace OrnTest {

class RedirectedRegistry {
 public:
  // The shell self-test counts as passed (its marker is set), as it has in
  // the test's own prefix, so that the child's start runs no host script; a
  // test of the self-test removes or changes the marker.
  RedirectedRegistry();
  RedirectedRegistry(const RedirectedRegistry&) = delete;
  RedirectedRegistry& operator=(const RedirectedRegistry&) = delete;

  // Writes a value the child will find at root\keyPath (root is
  // HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE), creating the keys.
  void WriteString(HKEY root, const Rtl::String& keyPath, const Rtl::String& name, const Rtl::String& value);
  void WriteDword(HKEY root, const Rtl::String& keyPath, const Rtl::String& name, DWORD value);
  void RemoveValue(HKEY root, const Rtl::String& keyPath, const Rtl::String& name);
  // The value as the child left it: its type and data; nothing when absent.
  std::optional<std::pair<DWORD, DWORD>> ReadDword(HKEY root, const Rtl::String& keyPath,
                                                   const Rtl::String& name) const;

  // Children started while the answer lives see the redirected keys.
  ScopedEnvironmentVariable ForChildren() const;

 private:
  Rtl::String KeyFor(HKEY root, const Rtl::String& keyPath) const;

  TestRegistryKey FKey;
};

// In a child started under ForChildren: redirects the two root keys for the
// whole process. Called by the test main before the units start.
void ApplyRegistryRedirect();

}  // namespace OrnTest
