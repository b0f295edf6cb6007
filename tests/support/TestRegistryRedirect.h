// A child process whose HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are two keys
// of the parent's own test key. The parent writes the values the child is to
// find (such as administrator overrides under Software\Wine); the child reads
// them through the ordinary root keys. The prefix's real keys, which tests
// running at the same time read, are never touched.
#pragma once

#include <optional>

#include "runtime/Types.h"
#include "runtime/WinApi.h"
#include "support/TestEnvironment.h"
#include "support/TestRegistry.h"

namespace OrnTest {

class RedirectedRegistry {
 public:
  RedirectedRegistry() = default;
  RedirectedRegistry(const RedirectedRegistry&) = delete;
  RedirectedRegistry& operator=(const RedirectedRegistry&) = delete;

  // Writes a value the child will find at root\keyPath (root is
  // HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE), creating the keys.
  void WriteString(HKEY root, const Rtl::String& keyPath, const Rtl::String& name, const Rtl::String& value);
  void WriteDword(HKEY root, const Rtl::String& keyPath, const Rtl::String& name, DWORD value);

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
