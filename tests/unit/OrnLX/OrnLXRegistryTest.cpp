/*
 * Checks the registry helper functions and the navigating registry object against the registry
 * itself: raw Win32 calls plant or inspect values on one side while the code under test works on
 * the other. The helper tests run below a key that their fixture holds for the length of one test,
 * and the navigation fixture adds a registry object rooted at the same place. The view tests can't
 * use that key, since they need one path in both the 32-bit and the 64-bit view of
 * HKEY_LOCAL_MACHINE, so they make and remove their own.
 */
#include <gtest/gtest.h>

#include "OrnLX/OrnLXRegistry.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/system/Registry.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"

#include <functional>
#include "support/TestRaised.h"
#include "support/TestRegistry.h"

namespace {

using Orn::String;
using OrnTest::RaisedMessage;

// Raw writes and reads, so that the helpers are checked against the registry itself.
void RawSet(HKEY root, const String& path, const String& name, DWORD type, const void* data, DWORD size) {
  // A failed ASSERT returns from this helper only; the calling test records the failure and runs
  // on. RegCreateKeyExW opens an existing key or creates it with its missing parents, so callers
  // need not prepare the path.
  Rtl::UniqueRegKey key;
  ASSERT_EQ(::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and goes through unaltered, which lets a caller store text with an odd
  // byte count or without a terminator.
  ASSERT_EQ(::RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

// Stores the terminator too, as a well-formed writer does: "x" takes (1 + 1) * 2 = 4 bytes.
void RawSetString(HKEY root, const String& path, const String& name, const String& value, DWORD type = REG_SZ) {
  RawSet(root, path, name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// REG_NONE with no data is what a failed read leaves.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Asks for type and size first, then fetches the data into a buffer of that size. RRF_NOEXPAND
// keeps environment references in REG_EXPAND_SZ text as stored. RegGetValueW may add a terminator
// that the stored text lacks, so the size is exact only for types other than text.
RawValue RawGet(HKEY root, const String& path, const String& name) {
  RawValue value;
  DWORD size = 0;
  if (::RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size) !=
      ERROR_SUCCESS)
    return {};
  value.data.resize(size);
  ::RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type, value.data.data(), &size);
  return value;
}

class RegistryHelpers : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so each has its own instance of this member.
  OrnTest::TestRegistryKey FKey;
  // The result is relative to FKey.Root(), so the two must be passed together.
  String Sub(const String& rest) const { return FKey.Path() + L"\\" + rest; }
};

TEST(NormalizeKeyPath, PutsOneLeadingBackslashAndDropsOneTrailing) {
  struct Case {
    const wchar_t* path;
    const wchar_t* normal;
  };
  // A lone backslash counts as the leading one and stays. Just one trailing backslash is dropped:
  // a path ending in two still ends in one afterwards.
  for (const Case& c : {Case{L"", L"\\"}, Case{L"\\", L"\\"}, Case{L"Software\\Wine", L"\\Software\\Wine"},
                        Case{L"\\Software\\Wine\\", L"\\Software\\Wine"},
                        Case{L"Software\\Wine\\\\", L"\\Software\\Wine\\"}, Case{L"Software", L"\\Software"}}) {
    EXPECT_EQ(Orn::NormalizeKeyPath(c.path), c.normal) << "path: " << testing::PrintToString(String(c.path));
  }
}

TEST_F(RegistryHelpers, ReadStringDefGivesTheDefaultForMissingKeyOrValue) {
  EXPECT_EQ(Orn::RegReadStringDef(FKey.Root(), Sub(L"Missing\\Key"), L"InstallPath", L"fallback"), L"fallback");
  // Another value makes sure that the key exists, so the second default comes from the missing
  // value and not from a missing key.
  RawSetString(FKey.Root(), FKey.Path(), L"Other", L"x");
  EXPECT_EQ(Orn::RegReadStringDef(FKey.Root(), FKey.Path(), L"InstallPath", L"fallback"), L"fallback");
}

TEST_F(RegistryHelpers, ReadStringTakesPlainAndExpandableTextAsStored) {
  RawSetString(FKey.Root(), FKey.Path(), L"Plain", L"C:\\Program Files\\Ornivox");
  // The reference to WINDIR must come back unexpanded; REG_EXPAND_SZ differs from REG_SZ here in
  // its type only.
  RawSetString(FKey.Root(), FKey.Path(), L"Expandable", L"%WINDIR%\\x", REG_EXPAND_SZ);
  RawSetString(FKey.Root(), FKey.Path(), L"Empty", L"");
  EXPECT_EQ(Orn::RegReadStringDef(FKey.Root(), FKey.Path(), L"Plain", L"d"), L"C:\\Program Files\\Ornivox");
  EXPECT_EQ(Orn::RegReadString(FKey.Root(), FKey.Path(), L"Expandable"), L"%WINDIR%\\x");
  // Stored empty text is still a value, so the default must not replace it.
  EXPECT_EQ(Orn::RegReadStringDef(FKey.Root(), FKey.Path(), L"Empty", L"d"), L"");
  // A string value that is missing reads as empty text.
  EXPECT_EQ(Orn::RegReadString(FKey.Root(), FKey.Path(), L"Absent"), L"");
}

// Text values as a careless writer may store them: odd byte counts, no
// terminator, a NUL inside. Whole characters are read up to the first NUL; a
// trailing odd byte is not a character.
TEST_F(RegistryHelpers, ReadStringTakesTheWholeCharactersOfAnyStoredSize) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
    const wchar_t* text;
  };
  // A character is two bytes, low byte first. Three bytes hold 3 / 2 = 1 whole character, "A", and
  // the lone 'B' byte is dropped; five bytes hold two, "AB". NulInside holds four characters, A,
  // NUL, B, NUL, and reading stops at the first NUL.
  const Case cases[] = {
      {"ThreeBytes", REG_SZ, {'A', 0, 'B'}, L"A"},
      {"ThreeBytesExpandable", REG_EXPAND_SZ, {'A', 0, 'B'}, L"A"},
      {"OneByte", REG_SZ, {'A'}, L""},
      {"NoBytes", REG_SZ, {}, L""},
      {"NoTerminator", REG_SZ, {'A', 0, 'B', 0}, L"AB"},
      {"NoTerminatorOddByte", REG_EXPAND_SZ, {'A', 0, 'B', 0, 'C'}, L"AB"},
      {"NulInside", REG_SZ, {'A', 0, 0, 0, 'B', 0, 0, 0}, L"A"},
      {"OnlyTerminator", REG_SZ, {0, 0}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String name = Rtl::Utf8ToWide(c.name);
    RawSet(FKey.Root(), FKey.Path(), name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    EXPECT_EQ(Orn::RegReadString(FKey.Root(), FKey.Path(), name), c.text);
    // The value exists even with no bytes at all, so "default" must not appear in any of these
    // cases.
    EXPECT_EQ(Orn::RegReadStringDef(FKey.Root(), FKey.Path(), name, L"default"), c.text);
    // The object has to agree with the free functions, here with KEY_READ passed to its
    // constructor. The root is set before GotoKey because the path is taken relative to it.
    Orn::TOrnRegistryLX registry(KEY_READ);
    registry.SetRootKey(FKey.Root());
    registry.GotoKey(FKey.Path(), /*mayCreate=*/false);
    EXPECT_EQ(registry.ReadStringDef(name, L"default"), c.text);
  }
}

// The default covers an absent value only. Text is not converted, not even "True", and raises
// although a default was given.
TEST_F(RegistryHelpers, ReadBoolDefOnTextValueIsAnInvalidType) {
  RawSetString(FKey.Root(), FKey.Path(), L"OrnivoxTestedLXUtils", L"True");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>(
                [&] { Orn::RegReadBoolDef(FKey.Root(), FKey.Path(), L"OrnivoxTestedLXUtils", false); }),
            L"Invalid data type for 'OrnivoxTestedLXUtils'");
}

TEST_F(RegistryHelpers, ReadBoolTakesAnyNonZeroDwordAsTrue) {
  const DWORD two = 2, zero = 0;
  RawSet(FKey.Root(), FKey.Path(), L"Two", REG_DWORD, &two, sizeof two);
  RawSet(FKey.Root(), FKey.Path(), L"Zero", REG_DWORD, &zero, sizeof zero);
  EXPECT_TRUE(Orn::RegReadBool(FKey.Root(), FKey.Path(), L"Two"));
  // The default is the opposite of the stored value, so a default returned by mistake would show.
  EXPECT_FALSE(Orn::RegReadBoolDef(FKey.Root(), FKey.Path(), L"Zero", true));
  EXPECT_TRUE(Orn::RegReadBoolDef(FKey.Root(), FKey.Path(), L"Absent", true));
  // Without a default an absent value raises, unlike RegReadString, which gives empty text.
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { Orn::RegReadBool(FKey.Root(), FKey.Path(), L"Absent"); }),
            L"Failed to get data for 'Absent'");
}

TEST_F(RegistryHelpers, WriteBoolCreatesEveryMissingKeyAndStoresDword) {
  // None of the three levels exists yet, so the write has to create A, then B, then C.
  const String deep = Sub(L"A\\B\\C");
  Orn::RegWriteBool(FKey.Root(), deep, L"OrnivoxTestedLXUtils", true);
  const RawValue value = RawGet(FKey.Root(), deep, L"OrnivoxTestedLXUtils");
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD));
  // An ASSERT, because the next check reads a whole DWORD from the buffer.
  ASSERT_EQ(value.data.size(), sizeof(DWORD));
  EXPECT_EQ(*reinterpret_cast<const DWORD*>(value.data.data()), 1u);
  Orn::RegWriteBool(FKey.Root(), deep, L"OrnivoxTestedLXUtils", false);
  EXPECT_FALSE(Orn::RegReadBool(FKey.Root(), deep, L"OrnivoxTestedLXUtils"));
}

TEST_F(RegistryHelpers, WriteStringStoresTextThatReadsBack) {
  // This Environment key lies below the test key; the user's real one is not touched.
  Orn::RegWriteString(FKey.Root(), Sub(L"Environment"), L"PATHEXT", L".COM;.EXE;.");
  const RawValue value = RawGet(FKey.Root(), Sub(L"Environment"), L"PATHEXT");
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(Orn::RegReadString(FKey.Root(), Sub(L"Environment"), L"PATHEXT"), L".COM;.EXE;.");
}

TEST_F(RegistryHelpers, ValueExistsIsFalseForMissingKeyNotAnError) {
  // Here the key itself is missing; the last check below has the key but not the value.
  EXPECT_FALSE(Orn::RegValueExists(FKey.Root(), Sub(L"Nowhere"), L"X"));
  RawSetString(FKey.Root(), FKey.Path(), L"X", L"1");
  EXPECT_TRUE(Orn::RegValueExists(FKey.Root(), FKey.Path(), L"X"));
  EXPECT_FALSE(Orn::RegValueExists(FKey.Root(), FKey.Path(), L"Y"));
}

TEST_F(RegistryHelpers, ReadingFromAMissingKeyNamesTheKeyAndTheSystemError) {
  const String missing = Sub(L"Missing");
  const String message =
      RaisedMessage<Orn::EOrnInternalError>([&] { Orn::RegReadString(FKey.Root(), missing, L"X"); });
  // The message shows the path with a leading backslash although it was passed without one. The
  // system's text is looked up at run time, so the check doesn't depend on the language of the
  // system.
  EXPECT_EQ(message, L"Internal Error: Unable to open key: \\" + missing + L"\r\n\r\n" +
                         Rtl::SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

// The free functions refuse an empty path, whereas GotoKey accepts one and goes to the root.
TEST_F(RegistryHelpers, EmptyKeyPathFailsTheUnitsAssertion) {
  const std::function<void()> calls[] = {
      [&] { Orn::RegReadBool(FKey.Root(), L"", L"X"); },
      [&] { Orn::RegReadString(FKey.Root(), L"", L"X"); },
      [&] { Orn::RegWriteBool(FKey.Root(), L"", L"X", true); },
      [&] { Orn::RegWriteString(FKey.Root(), L"", L"X", L"v"); },
  };
  for (const auto& call : calls) {
    const String message = RaisedMessage<Rtl::EAssertionFailed>(call);
    // rfind with position 0 matches only at the start of the message. The comparison stops before
    // the line number, so moving code in that unit doesn't break the test.
    EXPECT_EQ(message.rfind(L"Assertion failure (lib\\OrnLX\\OrnLXRegistry, line ", 0), 0u)
        << Rtl::WideToUtf8(message);
  }
}

// Installers of either word size write HKLM\Software in their own view; a
// value function reads the view it is asked for. The test key lies in both.
class RegistryViews : public ::testing::Test {
 protected:
  // Visits both views, since a test may have written to either; a view without the key is skipped.
  // RegDeleteTreeW with a null subkey empties the key but leaves the key itself, which
  // RegDeleteKeyExW then removes from the same view.
  void TearDown() override {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      Rtl::UniqueRegKey key;
      if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, FPath.c_str(), 0, KEY_ALL_ACCESS | view, key.put()) != ERROR_SUCCESS)
        continue;
      ::RegDeleteTreeW(key.get(), nullptr);
      // Closed first, because a deleted key lingers until its last open handle is closed.
      key.reset();
      ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, FPath.c_str(), view, 0);
    }
  }

  // Needs the right to write below HKEY_LOCAL_MACHINE; without it the ASSERT fails.
  void Write(REGSAM view, const String& name, const String& value) {
    Rtl::UniqueRegKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, FPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                key.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

  // The process ID keeps test programs that run at the same time out of each other's keys.
  const String FPath = L"Software\\OrnTests\\Views" + std::to_wstring(::GetCurrentProcessId());
};

TEST_F(RegistryViews, EachViewReadsItsOwnValues) {
  // One name with a different text in each view shows which view was read; Only32 shows that a
  // value of one view is absent from the other.
  Write(KEY_WOW64_32KEY, L"Installer", L"32-bit");
  Write(KEY_WOW64_64KEY, L"Installer", L"64-bit");
  Write(KEY_WOW64_32KEY, L"Only32", L"x");
  // The default view follows the word size of the test program: pointers of 8 bytes mean the
  // 64-bit one.
  const wchar_t* const own = sizeof(void*) == 8 ? L"64-bit" : L"32-bit";
  struct Case {
    Orn::TRegistryView view;
    const wchar_t* installer;
    bool only32;
  };
  for (const Case& c : {Case{Orn::TRegistryView::Registry32, L"32-bit", true},
                        Case{Orn::TRegistryView::Registry64, L"64-bit", false},
                        Case{Orn::TRegistryView::Default, own, sizeof(void*) == 4}}) {
    SCOPED_TRACE(testing::PrintToString(String(c.installer)));
    EXPECT_EQ(Orn::RegReadStringDef(HKEY_LOCAL_MACHINE, FPath, L"Installer", L"none", c.view), c.installer);
    EXPECT_EQ(Orn::RegReadString(HKEY_LOCAL_MACHINE, FPath, L"Installer", c.view), c.installer);
    EXPECT_EQ(Orn::RegValueExists(HKEY_LOCAL_MACHINE, FPath, L"Only32", c.view), c.only32);
    EXPECT_EQ(Orn::RegReadStringDef(HKEY_LOCAL_MACHINE, FPath, L"Only32", L"none", c.view),
              c.only32 ? L"x" : L"none");
  }
}

// FRegistry is a member of the derived class, so it is destroyed before the base's FKey.
class RegistryNavigation : public RegistryHelpers {
 protected:
  Orn::TOrnRegistryLX FRegistry;
  void SetUp() override { FRegistry.SetRootKey(FKey.Root()); }
};

TEST_F(RegistryNavigation, GotoKeyOpensTheSameKeyWhateverTheSlashes) {
  RawSetString(FKey.Root(), FKey.Path(), L"Marker", L"here");
  // Three spellings of one path. Each must be reported with one leading backslash and no trailing
  // one, and the marker shows that the right key is really open.
  for (const String& path : {FKey.Path(), L"\\" + FKey.Path(), L"\\" + FKey.Path() + L"\\"}) {
    FRegistry.GotoKey(path, /*mayCreate=*/false);
    EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"\\" + FKey.Path());
    EXPECT_EQ(FRegistry.ReadString(L"Marker"), L"here");
  }
  // The root's path reads as empty text, not as the single backslash that NormalizeKeyPath gives
  // for an empty path.
  FRegistry.GotoKey(L"", /*mayCreate=*/false);
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"");
}

TEST_F(RegistryNavigation, GotoKeyWithoutCreateFailsForAMissingKey) {
  EXPECT_THROW(FRegistry.GotoKey(Sub(L"Missing"), /*mayCreate=*/false), Orn::EOrnInternalError);
  // The same object must still be usable after the failed move.
  FRegistry.GotoKey(Sub(L"Made"), /*mayCreate=*/true);
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"\\" + Sub(L"Made"));
}

TEST_F(RegistryNavigation, AscendStopsAtTheRoot) {
  FRegistry.GotoKey(L"", false);
  EXPECT_EQ(RaisedMessage<Orn::EOrnInternalError>([&] { FRegistry.Ascend(); }),
            L"Internal Error: Cannot ascend any more.");
  // Nothing may be created here, so Software has to exist under the root already.
  FRegistry.Descend(L"Software", /*mayCreate=*/false);
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"\\Software");
  FRegistry.Ascend();
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"");
}

TEST_F(RegistryNavigation, DescendAndAscendWalkTheTree) {
  FRegistry.GotoKey(FKey.Path(), false);
  FRegistry.Descend(L"Child", /*mayCreate=*/true);
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"\\" + Sub(L"Child"));
  // Leaf is never created: asking for a child's path doesn't need the child.
  EXPECT_EQ(FRegistry.GetChildKeyPath(L"Leaf"), L"\\" + Sub(L"Child\\Leaf"));
  FRegistry.Ascend();
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"\\" + FKey.Path());
}

TEST_F(RegistryNavigation, ChildNameWithBackslashIsRefusedEvenWhenTheKeyExists) {
  // Creates b inside a, so the path a\b does exist; the refusal below is about the name and not
  // about a missing key.
  Orn::RegWriteBool(FKey.Root(), Sub(L"a\\b"), L"X", true);
  FRegistry.GotoKey(FKey.Path(), false);
  EXPECT_EQ(RaisedMessage<Orn::EOrnInternalError>([&] { FRegistry.Descend(L"a\\b", false); }),
            L"Internal Error: Key contains a backslash: a\\b\r\n  Path = \\" + FKey.Path());
}

TEST_F(RegistryNavigation, CanDescendOnlyIntoExistingKeys) {
  // The value doesn't matter; writing it is a short way to create the key.
  Orn::RegWriteBool(FKey.Root(), Sub(L"Present"), L"X", true);
  FRegistry.GotoKey(FKey.Path(), false);
  EXPECT_TRUE(FRegistry.CanDescend(L"Present"));
  EXPECT_FALSE(FRegistry.CanDescend(L"Absent"));
  // Asking does not move the object.
  EXPECT_EQ(FRegistry.GetCurrentKeyPath(), L"\\" + FKey.Path());
}

TEST_F(RegistryNavigation, CanDescendIsFalseForAKeyThatOnlyOpensForReading) {
  Orn::RegWriteBool(FKey.Root(), Sub(L"ReadOnly"), L"X", true);
  {
    // Everyone may read; nobody may write.
    Rtl::UniqueRegKey key;
    // WRITE_DAC is the one right needed to replace the key's access list.
    ASSERT_EQ(::RegOpenKeyExW(FKey.Root(), Sub(L"ReadOnly").c_str(), 0, WRITE_DAC, key.put()), ERROR_SUCCESS);
    SECURITY_DESCRIPTOR descriptor;
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    // The descriptor set up below only points to this list, so the buffer must live until
    // RegSetKeySecurity has run.
    BYTE aclBuffer[256];
    auto* acl = reinterpret_cast<ACL*>(aclBuffer);
    ::InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    // Makes the SID of Everyone, which has a single subauthority. Adding the entry copies the SID
    // into the list, so it can be freed before the list is applied. The entry also grants DELETE,
    // so the key can still be removed.
    ASSERT_TRUE(::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | WRITE_DAC | DELETE, everyone);
    ::FreeSid(everyone);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    ASSERT_EQ(::RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, &descriptor), ERROR_SUCCESS);
  }
  Rtl::UniqueRegKey probe;
  // Rights are checked when a key is opened. If full access is granted despite the new list, the
  // case can't be produced here and the test is skipped.
  if (::RegOpenKeyExW(FKey.Root(), Sub(L"ReadOnly").c_str(), 0, KEY_ALL_ACCESS, probe.put()) == ERROR_SUCCESS)
    GTEST_SKIP() << "this Wine does not enforce registry key security";
  FRegistry.GotoKey(FKey.Path(), false);
  EXPECT_FALSE(FRegistry.CanDescend(L"ReadOnly"));
}

TEST_F(RegistryNavigation, ReadDefsGiveDefaultsForAbsentValuesAndRefuseWrongKinds) {
  FRegistry.GotoKey(FKey.Path(), false);
  EXPECT_EQ(FRegistry.ReadFloatDef(L"Absent", 3.141592653589793), 3.141592653589793);
  EXPECT_EQ(FRegistry.ReadIntegerDef(L"Absent", -7), -7);
  EXPECT_EQ(FRegistry.ReadStringDef(L"Absent", L"d"), L"d");
  EXPECT_TRUE(FRegistry.ReadBoolDef(L"Absent", true));

  FRegistry.WriteFloat(L"Float", 0.1);
  FRegistry.WriteInteger(L"Int", -42);
  FRegistry.WriteString(L"Text", L"t");
  // The defaults differ from what was written, so a match proves that the stored value was read.
  EXPECT_EQ(FRegistry.ReadFloatDef(L"Float", 9), 0.1);
  EXPECT_EQ(FRegistry.ReadIntegerDef(L"Int", 9), -42);
  EXPECT_EQ(FRegistry.ReadStringDef(L"Text", L"d"), L"t");
  // The float is stored as the raw 8 bytes of the double and not as text, so 0.1 comes back
  // exactly and can be compared with ==.
  const RawValue stored = RawGet(FKey.Root(), FKey.Path(), L"Float");
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(stored.data.size(), sizeof(double));

  // The values exist but are of another kind, so each call raises and its default is not used.
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadFloatDef(L"Int", 0); }),
            L"Invalid data type for 'Int'");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadIntegerDef(L"Text", 0); }),
            L"Invalid data type for 'Text'");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadStringDef(L"Int", L""); }),
            L"Invalid data type for 'Int'");
}

}  // namespace
