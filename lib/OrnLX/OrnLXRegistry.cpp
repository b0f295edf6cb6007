/*
 * Reads and writes single values through registry objects that live for one call, and moves a
 * longer-lived object through a key tree. Navigation works on text: the current path is
 * normalized, a child name is appended or the last part cut off, and the result goes to GotoKey,
 * which opens it from the root key or raises. The free readers with a default ask for existence
 * first, so the raising path is left to the plain readers.
 */
#include "OrnLX/OrnLXRegistry.h"

#include "core/OrnSysUtils/Exceptions.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXRegistry";

// The free functions open their key the way GotoKey does.
void OpenForRead(TOrnRegistryLX& registry, HKEY root, const String& keyPath) {
  // NormalizeKeyPath turns an empty path into "\", so without this check an empty argument would
  // address the root key itself.
  RTL_ASSERT(!keyPath.empty(), kUnit);
  registry.SetRootKey(root);
  registry.GotoKey(keyPath, /*mayCreate=*/false);
}

// The enumerators hold the KEY_WOW64 flags themselves, so the view is simply merged into the
// access mask; Default adds no bit.
REGSAM ReadAccess(TRegistryView view) noexcept { return KEY_READ | static_cast<REGSAM>(view); }

void OpenForWrite(TOrnRegistryLX& registry, HKEY root, const String& keyPath) {
  RTL_ASSERT(!keyPath.empty(), kUnit);
  registry.SetRootKey(root);
  registry.GotoKey(keyPath, /*mayCreate=*/true);
}

}  // namespace

// "Software\Wine\" becomes "\Software\Wine". Only one trailing backslash goes, and a lone "\" is
// kept because it stands for the root.
String NormalizeKeyPath(const String& path) {
  String result = path.empty() || path.front() != L'\\' ? L"\\" + path : path;
  if (result != L"\\" && result.back() == L'\\') result.pop_back();
  return result;
}

bool RegValueExists(HKEY root, const String& keyPath, const String& valueName, TRegistryView view) {
  TOrnRegistryLX registry(ReadAccess(view));
  registry.SetRootKey(root);
  // OpenKey is used instead of GotoKey so that a missing key gives false and no exception; the
  // value is looked up only in a key that did open.
  return registry.OpenKey(keyPath, /*canCreate=*/false) && registry.ValueExists(valueName);
}

bool RegReadBool(HKEY root, const String& keyPath, const String& valueName) {
  TOrnRegistryLX registry(KEY_READ);
  OpenForRead(registry, root, keyPath);
  return registry.ReadBool(valueName);
}

String RegReadString(HKEY root, const String& keyPath, const String& valueName, TRegistryView view) {
  TOrnRegistryLX registry(ReadAccess(view));
  OpenForRead(registry, root, keyPath);
  return registry.ReadString(valueName);
}

bool RegReadBoolDef(HKEY root, const String& keyPath, const String& valueName, bool defaultValue) {
  return RegValueExists(root, keyPath, valueName) ? RegReadBool(root, keyPath, valueName) : defaultValue;
}

String RegReadStringDef(HKEY root, const String& keyPath, const String& valueName, const String& defaultValue,
                        TRegistryView view) {
  return RegValueExists(root, keyPath, valueName, view) ? RegReadString(root, keyPath, valueName, view)
                                                        : defaultValue;
}

void RegWriteBool(HKEY root, const String& keyPath, const String& valueName, bool value) {
  TOrnRegistryLX registry;
  OpenForWrite(registry, root, keyPath);
  registry.WriteBool(valueName, value);
}

void RegWriteString(HKEY root, const String& keyPath, const String& valueName, const String& value) {
  TOrnRegistryLX registry;
  OpenForWrite(registry, root, keyPath);
  registry.WriteString(valueName, value);
}

void TOrnRegistryLX::GotoKey(const String& keyPath, bool mayCreate) {
  const String path = NormalizeKeyPath(keyPath);
  if (!OpenKey(path, mayCreate))
    throw EOrnInternalError(L"Internal Error: Unable to open key: " + path + L"\r\n\r\n" + LastErrorMsg());
}

// At the root the normalized path is "\" and the second cut leaves it empty. GetChildKeyPath can
// therefore always put a backslash before the name: "\Software", not "\\Software".
String TOrnRegistryLX::GetCurrentKeyPath() const {
  String path = NormalizeKeyPath(CurrentPath());
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

String TOrnRegistryLX::GetChildKeyPath(const String& name) const {
  // A name with a backslash would descend several levels at once, and a single Ascend would no
  // longer lead back.
  if (name.find(L'\\') != String::npos)
    throw EOrnInternalError(L"Internal Error: Key contains a backslash: " + name + L"\r\n  Path = " +
                            GetCurrentKeyPath());
  return GetCurrentKeyPath() + L"\\" + name;
}

bool TOrnRegistryLX::CanDescend(const String& name) {
  const String childPath = GetChildKeyPath(name);
  if (!KeyExists(childPath)) return false;
  // Full access is what descending needs: a read-only subkey does not count.
  Rtl::TRegistry probe;
  // The probe is an object of its own, so the test leaves this object's current key as it is. It
  // needs the same root key, since the path is absolute.
  probe.SetRootKey(RootKey());
  return probe.OpenKey(NormalizeKeyPath(childPath), /*canCreate=*/false);
}

void TOrnRegistryLX::Descend(const String& name, bool mayCreate) { GotoKey(GetChildKeyPath(name), mayCreate); }

// From "\Software\Wine" the last backslash is at 9, which leaves "\Software". From there it is at
// 0, which leaves an empty path that GotoKey opens as the root. At the root no backslash is found
// and the call raises.
void TOrnRegistryLX::Ascend() {
  const String path = GetCurrentKeyPath();
  const std::size_t lastBackslash = path.rfind(L'\\');
  if (lastBackslash == String::npos) throw EOrnInternalError(L"Internal Error: Cannot ascend any more.");
  GotoKey(path.substr(0, lastBackslash), /*mayCreate=*/false);
}

// The default stands in for a missing value only: one that exists goes to the plain reader,
// whatever its type. The three readers below work the same way.
int TOrnRegistryLX::ReadIntegerDef(const String& name, int defaultValue) {
  return ValueExists(name) ? ReadInteger(name) : defaultValue;
}

double TOrnRegistryLX::ReadFloatDef(const String& name, double defaultValue) {
  return ValueExists(name) ? ReadFloat(name) : defaultValue;
}

String TOrnRegistryLX::ReadStringDef(const String& name, const String& defaultValue) {
  return ValueExists(name) ? ReadString(name) : defaultValue;
}

bool TOrnRegistryLX::ReadBoolDef(const String& name, bool defaultValue) {
  return ValueExists(name) ? ReadBool(name) : defaultValue;
}

}  // namespace Orn
