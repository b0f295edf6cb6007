// What an action raised, as text to compare with the expected one.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"
#include "runtime/Types.h"

namespace OrnTest {

// The message of the E that action raises. Another exception of the class
// library, or none at all, fails the test (naming what came instead) and
// gives the empty text.
template <typename E = Rtl::Exception, typename Action>
Rtl::String RaisedMessage(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const E& e) {
    return e.Message();
  } catch (const Rtl::Exception& e) {
    ADD_FAILURE() << "raised " << Rtl::WideToUtf8(e.ClassName()) << ": " << Rtl::WideToUtf8(e.Message());
    return {};
  }
  ADD_FAILURE() << "nothing raised";
  return {};
}

// "ClassName: Message" of the exception of the class library that action
// raises; "no exception" when it returns.
template <typename Action>
Rtl::String RaisedClassAndMessage(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Rtl::Exception& e) {
    return Rtl::String(e.ClassName()) + L": " + e.Message();
  }
  return L"no exception";
}

}  // namespace OrnTest
