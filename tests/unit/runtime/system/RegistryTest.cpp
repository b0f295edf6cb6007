// The class library's registry class: which key it opens, how values of
// each kind are written and read back, and the errors of wrong kinds,
// missing values and keys it may not write.
#include <gtest/gtest.h>

#include "runtime/Types.h"
#include "runtime/system/Registry.h"
#include "support/TestRaised.h"
#include "support/TestRegistry.h"

namespace {

using OrnTest::RaisedMessage;
using Rtl::String;

class RegistryClass : public ::testing::Test {
 protected:
  OrnTest::TestRegistryKey FKey;
  Rtl::TRegistry FRegistry;
  String Absolute() const { return L"\\" + FKey.Path(); }
  void SetUp() override { FRegistry.SetRootKey(FKey.Root()); }
};

TEST_F(RegistryClass, OpensAKeyFromTheRootOrBelowTheOpenOne) {
  ASSERT_TRUE(FRegistry.OpenKey(Absolute(), /*canCreate=*/false));
  EXPECT_EQ(FRegistry.CurrentPath(), FKey.Path());
  ASSERT_TRUE(FRegistry.OpenKey(L"Child", /*canCreate=*/true));
  EXPECT_EQ(FRegistry.CurrentPath(), FKey.Path() + L"\\Child");
  EXPECT_TRUE(FRegistry.KeyExists(Absolute() + L"\\Child"));
}

TEST_F(RegistryClass, AMissingKeyIsNotOpenedWithoutCreateAndLeavesTheSystemCode) {
  EXPECT_FALSE(FRegistry.OpenKey(Absolute() + L"\\Missing", /*canCreate=*/false));
  EXPECT_EQ(FRegistry.LastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(FRegistry.KeyExists(Absolute() + L"\\Missing"));
}

TEST_F(RegistryClass, EachKindOfValueReadsBackAsWritten) {
  ASSERT_TRUE(FRegistry.OpenKey(Absolute(), false));
  FRegistry.WriteString(L"Text", L"C:\\Program Files");
  FRegistry.WriteInteger(L"Int", -42);
  FRegistry.WriteBool(L"Flag", true);
  FRegistry.WriteFloat(L"Float", 0.1);
  EXPECT_EQ(FRegistry.ReadString(L"Text"), L"C:\\Program Files");
  EXPECT_EQ(FRegistry.ReadInteger(L"Int"), -42);
  EXPECT_TRUE(FRegistry.ReadBool(L"Flag"));
  EXPECT_EQ(FRegistry.ReadInteger(L"Flag"), 1);
  EXPECT_EQ(FRegistry.ReadFloat(L"Float"), 0.1);
  EXPECT_TRUE(FRegistry.ValueExists(L"Float"));
  EXPECT_FALSE(FRegistry.ValueExists(L"Absent"));
}

TEST_F(RegistryClass, AMissingTextReadsEmptyButAMissingNumberFails) {
  ASSERT_TRUE(FRegistry.OpenKey(Absolute(), false));
  EXPECT_EQ(FRegistry.ReadString(L"Absent"), L"");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadInteger(L"Absent"); }),
            L"Failed to get data for 'Absent'");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadFloat(L"Absent"); }),
            L"Failed to get data for 'Absent'");
}

// A number is read only from its own kind at its own size.
TEST_F(RegistryClass, AValueOfAnotherKindOrSizeIsAnInvalidType) {
  const DWORD fourBytes = 7;
  OrnTest::WriteUserValue(FKey.Path(), L"ShortFloat", REG_BINARY, &fourBytes, sizeof fourBytes);
  OrnTest::WriteUserString(FKey.Path(), L"Text", L"7");
  ASSERT_TRUE(FRegistry.OpenKey(Absolute(), false));
  FRegistry.WriteInteger(L"Int", 7);
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadFloat(L"ShortFloat"); }),
            L"Invalid data type for 'ShortFloat'");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadInteger(L"Text"); }),
            L"Invalid data type for 'Text'");
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { FRegistry.ReadString(L"Int"); }),
            L"Invalid data type for 'Int'");
}

// Another writer makes the value longer between the read of its size and
// the read of its text: the text read is the new one, whole.
TEST_F(RegistryClass, ReadStringReadsAValueThatGrewWhileItWasRead) {
  static String keyPath;
  keyPath = FKey.Path();
  OrnTest::WriteUserString(keyPath, L"Growing", L"short");
  ASSERT_TRUE(FRegistry.OpenKey(Absolute(), false));
  const Rtl::TScopedRegistryReadPauseForTesting pause(
      [] { OrnTest::WriteUserString(keyPath, L"Growing", String(1000, L'x')); });
  EXPECT_EQ(FRegistry.ReadString(L"Growing"), String(1000, L'x'));
}

TEST_F(RegistryClass, WriteThroughAReadOnlyKeyFails) {
  Rtl::TRegistry readOnly(KEY_READ);
  readOnly.SetRootKey(FKey.Root());
  ASSERT_TRUE(readOnly.OpenKey(Absolute(), false));
  EXPECT_EQ(RaisedMessage<Rtl::ERegistryException>([&] { readOnly.WriteString(L"Name", L"v"); }),
            L"Failed to set data for 'Name'");
  EXPECT_EQ(readOnly.LastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
