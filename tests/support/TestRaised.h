// What an action raised, kept for a test to compare with what it expects:
// the exception's class, message, extra information and inner exception.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <exception>
#include <utility>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"

namespace OrnTest {

// "ClassName: Message" of an exception of the class library.
inline Rtl::String ClassAndMessage(const Rtl::Exception& e) {
  return Rtl::String(e.ClassName()) + L": " + e.Message();
}

// Runs the action at once and keeps what the E it raised says. Another
// exception of the class library, or none at all, fails the test (naming
// what came instead) and leaves every field empty. Other exceptions pass
// through, so the test fails with them.
//   const OrnTest::Raised<Rtl::EOSError> raised([&] { stream.Read(buffer, 4); });
//   EXPECT_EQ(raised.ErrorCode(), ERROR_ACCESS_DENIED);
template <typename E = Rtl::Exception>
requires std::derived_from<E, Rtl::Exception>
class Raised {
 public:
  template <typename Action>
  explicit Raised(Action&& action) {
    try {
      std::forward<Action>(action)();
    } catch (const Rtl::Exception& e) {
      if (const E* expected = dynamic_cast<const E*>(&e))
        Keep(*expected);
      else
        ADD_FAILURE() << "raised " << Rtl::WideToUtf8(OrnTest::ClassAndMessage(e));
      return;
    }
    ADD_FAILURE() << "nothing raised";
  }

  // False when the test has already failed for a missing or other exception.
  bool Caught() const noexcept { return FCaught; }
  // The same names as the exception's own, so a check reads alike either way.
  const wchar_t* ClassName() const noexcept { return FClassName.c_str(); }
  const Rtl::String& Message() const noexcept { return FMessage; }
  // "ClassName: Message"; empty when nothing was caught.
  Rtl::String ClassAndMessage() const { return FCaught ? FClassName + L": " + FMessage : Rtl::String(); }
  // The IExtraErrorInfo text; empty for an exception without one.
  const Rtl::String& ExtraInfo() const noexcept { return FExtraInfo; }
  // "ClassName: Message" of the inner exception; empty without one.
  const Rtl::String& Inner() const noexcept { return FInner; }
  // The Windows code of an EOSError; 0 when nothing was caught.
  DWORD ErrorCode() const noexcept requires std::derived_from<E, Rtl::EOSError> { return FErrorCode; }

 private:
  void Keep(const E& e) {
    FCaught = true;
    FClassName = e.ClassName();
    FMessage = e.Message();
    // Any class may carry extra information; the report asks the same way.
    if (auto* extra = dynamic_cast<Orn::IExtraErrorInfo*>(const_cast<E*>(&e))) FExtraInfo = extra->GetExtraInfo();
    if constexpr (std::derived_from<E, Rtl::EOSError>) FErrorCode = e.ErrorCode();
    if (e.InnerException()) FInner = InnerText(e.InnerException());
  }

  static Rtl::String InnerText(const std::exception_ptr& inner) {
    try {
      std::rethrow_exception(inner);
    } catch (const Rtl::Exception& e) {
      return OrnTest::ClassAndMessage(e);
    } catch (const std::exception& e) {
      return Rtl::Utf8ToWide(e.what());
    }
  }

  bool FCaught = false;
  Rtl::String FClassName;
  Rtl::String FMessage;
  Rtl::String FExtraInfo;
  Rtl::String FInner;
  DWORD FErrorCode = 0;
};

// The message of the E that action raises; see Raised for the failures.
template <typename E = Rtl::Exception, typename Action>
Rtl::String RaisedMessage(Action&& action) {
  return Raised<E>(std::forward<Action>(action)).Message();
}

// "ClassName: Message" of the exception of the class library that action
// raises; "no exception" when it returns. For outcomes where returning is
// one of the expected answers.
template <typename Action>
Rtl::String RaisedClassAndMessage(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Rtl::Exception& e) {
    return ClassAndMessage(e);
  }
  return L"no exception";
}

}  // namespace OrnTest
