// One-line access to single registry values, and a registry class that
// navigates a key tree by absolute paths.
#pragma once

#include "runtime/Types.h"
#include "runtime/system/Registry.h"

namespace Orn {

using Rtl::String;

// "\" + path without one trailing backslash; an empty path is "\" (the root).
String NormalizeKeyPath(const String& path);

// Which view of the registry a read sees where 32-bit and 64-bit programs
// keep apart (HKLM\Software): the process's own, or the one named.
enum class TRegistryView : REGSAM {
  Default = 0,
  Registry32 = KEY_WOW64_32KEY,
  Registry64 = KEY_WOW64_64KEY,
};

// True when the key opens for reading and holds the value; a missing key is false.
bool RegValueExists(HKEY root, const String& keyPath, const String& valueName,
                    TRegistryView view = TRegistryView::Default);
// Read with KEY_READ; a missing key raises EOrnInternalError "Internal Error: Unable to open key: ...".
bool RegReadBool(HKEY root, const String& keyPath, const String& valueName);
String RegReadString(HKEY root, const String& keyPath, const String& valueName,
                     TRegistryView view = TRegistryView::Default);
// The value when it exists, else the default; never raises for a missing key or value.
bool RegReadBoolDef(HKEY root, const String& keyPath, const String& valueName, bool defaultValue);
String RegReadStringDef(HKEY root, const String& keyPath, const String& valueName, const String& defaultValue,
                        TRegistryView view = TRegistryView::Default);
// Written with KEY_ALL_ACCESS, creating every missing key of the path.
void RegWriteBool(HKEY root, const String& keyPath, const String& valueName, bool value);
void RegWriteString(HKEY root, const String& keyPath, const String& valueName, const String& value);

class TOrnRegistryLX : public Rtl::TRegistry {
 public:
  using Rtl::TRegistry::TRegistry;

  // Opens the path from the root key (creating missing keys when asked);
  // raises EOrnInternalError naming the path and the system's error text.
  void GotoKey(const String& keyPath, bool mayCreate);
  // "\Software\Wine" style; empty at the root key.
  String GetCurrentKeyPath() const;
  // Raises EOrnInternalError when the name holds a backslash.
  String GetChildKeyPath(const String& name) const;
  // Whether the subkey exists and opens with full access.
  bool CanDescend(const String& name);
  void Descend(const String& name, bool mayCreate);
  // Raises EOrnInternalError "Internal Error: Cannot ascend any more." at the root.
  void Ascend();

  int ReadIntegerDef(const String& name, int defaultValue);
  double ReadFloatDef(const String& name, double defaultValue);
  String ReadStringDef(const String& name, const String& defaultValue);
  bool ReadBoolDef(const String& name, bool defaultValue);
};

}  // namespace Orn
