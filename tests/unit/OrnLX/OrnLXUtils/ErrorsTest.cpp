/*
 * Tests the exception that carries extra diagnostics, the interface through which a handler
 * reaches them, and the helpers that raise on an unexpected enumeration value or a false
 * condition. The interface tests obtain a pointer through Rtl::Supports or QueryInterface and,
 * where one is found, read the diagnostics back through it. The raising helpers run inside
 * lambdas, and what they raise is compared with exact wording, so a changed message text fails
 * here.
 */
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

using Orn::EExtraInfoException;
using Orn::EOrnInternalError;
using Orn::TForceMessageType;
using OrnTest::RaisedMessage;

TEST(ExtraInfoException, CarriesMessageAndExtraInfo) {
  EExtraInfoException e(L"Something failed.", L"line 1\r\nline 2");
  EXPECT_STREQ(e.ClassName(), L"EExtraInfoException");
  EXPECT_EQ(e.Message(), L"Something failed.");
  EXPECT_EQ(e.ExtraInfo(), L"line 1\r\nline 2");
  e.SetExtraInfo(L"other");
  EXPECT_EQ(e.ExtraInfo(), L"other");
}

TEST(ExtraInfoException, AnswersTheInterfaceByIdentifierWithoutCountingReferences) {
  try {
    throw EExtraInfoException(L"message", L"diagnostics");
  } catch (const Rtl::Exception& raised) {
    // Asked the way the exception report asks: by identifier, not by class.
    void* intf = nullptr;
    ASSERT_TRUE(Rtl::Supports(raised, Orn::IID_IExtraErrorInfo, &intf));
    auto* info = static_cast<Orn::IExtraErrorInfo*>(intf);
    EXPECT_EQ(info->GetExtraInfo(), L"diagnostics");
    // The count calls answer an error code, not a count, since the throw and its handler own the
    // exception. Releasing twice after one AddRef would destroy an object that really counted,
    // while the handler still uses it.
    EXPECT_EQ(info->AddRef(), static_cast<ULONG>(E_NOTIMPL));
    EXPECT_EQ(info->Release(), static_cast<ULONG>(E_NOTIMPL));
    EXPECT_EQ(info->Release(), static_cast<ULONG>(E_NOTIMPL));
    // Still alive and unchanged after the releases.
    EXPECT_EQ(raised.Message(), L"message");
    EXPECT_EQ(info->GetExtraInfo(), L"diagnostics");
  }
}

TEST(ExtraInfoException, QueryInterfaceCodes) {
  EExtraInfoException e(L"m", L"x");
  void* intf = reinterpret_cast<void*>(1);
  EXPECT_EQ(e.QueryInterface(Orn::IID_IExtraErrorInfo, &intf), S_OK);
  // The cast gives the address of the interface part, which need not be the address of the whole
  // exception. Calling through a void* that held the other address would go wrong.
  EXPECT_EQ(intf, static_cast<Orn::IExtraErrorInfo*>(&e));
  EXPECT_EQ(e.QueryInterface(IID_IUnknown, &intf), S_OK);
  const IID unknownIid = {0x01234567, 0x89AB, 0xCDEF, {0, 1, 2, 3, 4, 5, 6, 7}};
  // The pointer comes into this query filled by the one before, so null afterwards shows that a
  // failed query clears it.
  EXPECT_EQ(e.QueryInterface(unknownIid, &intf), E_NOINTERFACE);
  EXPECT_EQ(intf, nullptr);
}

TEST(ExtraInfoException, OtherExceptionsDoNotSupportTheInterface) {
  // Not null at the start, so the null expected below can only come from the failed lookup.
  void* intf = reinterpret_cast<void*>(1);
  EXPECT_FALSE(Rtl::Supports(EOrnInternalError(L"Internal Error: x"), Orn::IID_IExtraErrorInfo, &intf));
  EXPECT_EQ(intf, nullptr);
  EXPECT_FALSE(Rtl::Supports(std::runtime_error("plain"), Orn::IID_IExtraErrorInfo, &intf));
}

// Any class may carry the interface, not only EExtraInfoException.
class EOtherWithInfo : public Rtl::Exception, public Orn::IExtraErrorInfo {
 public:
  using Rtl::Exception::Exception;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** intf) override {
    *intf = iid == Orn::IID_IExtraErrorInfo ? static_cast<Orn::IExtraErrorInfo*>(this) : nullptr;
    return *intf ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(E_NOTIMPL); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(E_NOTIMPL); }
  Rtl::String GetExtraInfo() override { return L"from another class"; }
};

TEST(ExtraInfoException, AnyClassImplementingTheInterfaceIsFound) {
  EOtherWithInfo e(L"m");
  // Seen only as std::exception, so the interface has to be found from the object's run-time type.
  const std::exception& asBase = e;
  void* intf = nullptr;
  ASSERT_TRUE(Rtl::Supports(asBase, Orn::IID_IExtraErrorInfo, &intf));
  EXPECT_EQ(static_cast<Orn::IExtraErrorInfo*>(intf)->GetExtraInfo(), L"from another class");
}

struct EnumCase {
  const char* name;
  const Rtl::TTypeInfo* typeInfo;
  int value;
  const wchar_t* message;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const EnumCase& c, std::ostream* os) { *os << c.name; }

class ReportUnexpectedEnumCases : public ::testing::TestWithParam<EnumCase> {};

TEST_P(ReportUnexpectedEnumCases, RaisesInternalErrorNamingTypeAndValue) {
  const EnumCase& c = GetParam();
  EXPECT_EQ(RaisedMessage<EOrnInternalError>([&] { Orn::ReportUnexpectedEnum(c.typeInfo, c.value); }), c.message);
}

const Rtl::TTypeInfo* const kForceType = Orn::TypeInfoOf(TForceMessageType{});

// The enumeration runs from 0 (fmInternal) to 1 (fmUser), so 2 and -1 lie just outside it and 0
// and 1 are its edges. A value in range is shown by name, one outside by number with the limit it
// breaks. Without a usable descriptor neither is possible, so the message gives the bare value.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportUnexpectedEnumCases,
    ::testing::Values(
        EnumCase{"NoDescriptor", nullptr, 7,
                 L"Internal Error: ReportUnexpectedEnum, (TypeInfo_Enum = nil).  (Value = 7)"},
        EnumCase{
            "NotAnEnumeration", &Rtl::IntegerTypeInfo(), 5,
            L"Internal Error: ReportUnexpectedEnum expected tkEnumeration, but received Integer (1).  (Value = 5)"},
        EnumCase{"AboveMaximum", kForceType, 2,
                 L"Internal Error: Unexpected TForceMessageType: 2 (above maximum of 1)"},
        EnumCase{"BelowMinimum", kForceType, -1,
                 L"Internal Error: Unexpected TForceMessageType: -1 (below minimum of 0)"},
        EnumCase{"NamedValue", kForceType, 1, L"Internal Error: Unexpected TForceMessageType: fmUser"},
        EnumCase{"FirstValue", kForceType, 0, L"Internal Error: Unexpected TForceMessageType: fmInternal"}));

// Only the value is passed, so the type's name and the maximum of 1 in the message must come from
// a descriptor found through the static type.
TEST(ReportUnexpectedEnum, TypedFormFindsTheDescriptorOfTheEnumeration) {
  EXPECT_EQ(RaisedMessage<EOrnInternalError>([] { Orn::ReportUnexpectedEnum(static_cast<TForceMessageType>(3)); }),
            L"Internal Error: Unexpected TForceMessageType: 3 (above maximum of 1)");
}

TEST(Check, TrueConditionDoesNothing) {
  EXPECT_NO_THROW(Orn::Check(true, L"Internal Error: never"));
  EXPECT_NO_THROW(Orn::CheckFmt(true, L"%d %s", {1, L"x"}));
  // The format is not even read when the condition holds.
  EXPECT_NO_THROW(Orn::CheckFmt(true, L"%d", {L"not a number"}));
}

TEST(Check, FalseConditionRaisesTheBaseClassWithTheTextAsGiven) {
  // The empty text is there to show that no default wording or prefix is put in its place.
  for (const Rtl::String message : {L"Internal Error: Can only run script under Wine.", L""}) {
    const OrnTest::Raised<Rtl::Exception> raised([&] { Orn::Check(false, message); });
    // The class is the plain base even when the text begins with "Internal Error:", so a handler
    // for EOrnInternalError does not catch a failed Check.
    EXPECT_STREQ(raised.ClassName(), L"Exception");
    EXPECT_EQ(raised.Message(), message);
  }
}

TEST(Check, CheckFmtFormatsTheMessage) {
  const OrnTest::Raised<Rtl::Exception> raised(
      [&] { Orn::CheckFmt(false, L"Internal Error: Expected dos path (%s) to be longer.", {L"Z:"}); });
  EXPECT_STREQ(raised.ClassName(), L"Exception");
  EXPECT_EQ(raised.Message(), L"Internal Error: Expected dos path (Z:) to be longer.");
}

}  // namespace
