/*
 * Checks what the runtime's exceptions carry: error code, message, class name, inner exception and
 * the text from what(). Tests either build an exception directly or hand a raising lambda to
 * OrnTest::Raised and compare what it recorded. Expected system texts come from
 * Rtl::SysErrorMessage, so the tests don't depend on the language of Windows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

TEST(OSError, CarriesTheCodeAndTheSystemText) {
  const Rtl::EOSError error = Rtl::MakeOSError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(error.ErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  const Rtl::String systemText = Rtl::SysErrorMessage(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(systemText.empty());
  // System message texts usually end in a full stop and a line break; neither may be left at the
  // end here.
  EXPECT_NE(systemText.back(), L'.');
  EXPECT_NE(systemText.back(), L'\n');
  // ERROR_FILE_NOT_FOUND is 2, hence the literal number.
  EXPECT_EQ(error.Message(), L"System Error.  Code: 2.\r\n" + systemText);
}

// The class library prints the code as a signed 32-bit number, so codes with
// the high bit set (HRESULTs) come out negative.
TEST(OSError, CodeWithTheHighBitSetPrintsSigned) {
  const DWORD code = 0x80070005;  // HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)
  const Rtl::EOSError error = Rtl::MakeOSError(code);
  EXPECT_EQ(error.ErrorCode(), code);
  // 0x80070005 is 2147942405 unsigned; less 4294967296 that gives -2147024891.
  EXPECT_EQ(error.Message(), L"System Error.  Code: -2147024891.\r\n" + Rtl::SysErrorMessage(code));
}

TEST(OSError, CodeZeroSaysTheCallFailed) {
  const OrnTest::Raised<Rtl::EOSError> raised([&] { Rtl::RaiseLastOSError(0); });
  EXPECT_EQ(raised.Message(), L"A call to an OS function failed");
  EXPECT_EQ(raised.ErrorCode(), 0u);
}

TEST(OSError, RaiseLastOSErrorReadsTheThreadsLastError) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  // Nothing that calls the system may come between setting the last error and this raise, as such
  // a call can overwrite the thread's value.
  const OrnTest::Raised<Rtl::EOSError> raised([&] { Rtl::RaiseLastOSError(); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(ExceptionClasses, NameThemselvesAndCatchAsTheirBase) {
  struct Case {
    std::function<void()> raise;
    const wchar_t* className;
  };
  const Case cases[] = {
      {[] { throw Rtl::Exception(L"m"); }, L"Exception"},
      {[] { throw Rtl::EAbort(L"m"); }, L"EAbort"},
      {[] { throw Rtl::EArgumentNilException(L"m"); }, L"EArgumentNilException"},
      {[] { throw Rtl::EConvertError(L"m"); }, L"EConvertError"},
  };
  for (const Case& c : cases) {
    const OrnTest::Raised<Rtl::Exception> raised([&] { c.raise(); });
    // Caught as the base class, yet the name must be that of the class thrown.
    EXPECT_STREQ(raised.ClassName(), c.className);
    EXPECT_EQ(raised.Message(), L"m");
  }
  EXPECT_THROW(throw Rtl::EArgumentNilException(L"n"), Rtl::EArgumentException);
}

TEST(ExceptionClasses, WhatGivesClassAndMessageInUtf8) {
  const Rtl::EConvertError error(L"caf\u00e9");
  EXPECT_STREQ(error.what(), "EConvertError: caf\xc3\xa9");
}

TEST(ExceptionClasses, InnerExceptionIsKept) {
  const OrnTest::Raised<Rtl::Exception> raised([] {
    try {
      throw Rtl::EConvertError(L"inner");
    } catch (...) {
      Rtl::Exception outer(L"outer");
      // current_exception() is null outside a handler, so the inner exception has to be attached
      // here, before outer is thrown.
      outer.SetInnerException(std::current_exception());
      throw outer;
    }
  });
  EXPECT_EQ(raised.Message(), L"outer");
  EXPECT_EQ(raised.Inner(), L"EConvertError: inner");
}

TEST(Assertions, NameTheUnitAndLine) {
  // The assertion must stay on the very next line; anything inserted between the two makes the
  // expected number wrong.
  const int line = __LINE__ + 1;
  const OrnTest::Raised<Rtl::EAssertionFailed> plain([&] { RTL_ASSERT(1 + 1 == 3, L"lib\\OrnLX\\OrnLXRegistry"); });
  EXPECT_EQ(plain.Message(), L"Assertion failure (lib\\OrnLX\\OrnLXRegistry, line " + std::to_wstring(line) + L")");
  const OrnTest::Raised<Rtl::EAssertionFailed> worded(
      [&] { RTL_ASSERT_MSG(false, L"Internal Error: Can only run under Wine.", L"lib\\OrnLX\\OrnLXUtils"); });
  // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
  // line number open.
  EXPECT_EQ(worded.Message().rfind(L"Internal Error: Can only run under Wine. (lib\\OrnLX\\OrnLXUtils, line ", 0),
            0u);
}

}  // namespace
