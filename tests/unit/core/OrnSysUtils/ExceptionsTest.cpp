// The system unit's exception classes: each names itself and is caught as
// the class it derives from.
#include <gtest/gtest.h>

#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "support/TestRaised.h"

namespace {

TEST(SystemUnitExceptions, NameThemselvesAndKeepTheirMessage) {
  EXPECT_EQ(OrnTest::Raised<Orn::EOrnGeneralError>([] { throw Orn::EOrnGeneralError(L"m"); }).ClassAndMessage(),
            L"EOrnGeneralError: m");
  EXPECT_EQ(OrnTest::Raised<Orn::EOrnInternalError>([] { throw Orn::EOrnInternalError(L"m"); }).ClassAndMessage(),
            L"EOrnInternalError: m");
  EXPECT_EQ(
      OrnTest::Raised<Orn::EDelayedLoadLibrary>([] { throw Orn::EDelayedLoadLibrary(L"m"); }).ClassAndMessage(),
      L"EDelayedLoadLibrary: m");
  EXPECT_EQ(OrnTest::Raised<Orn::ETimeoutException>([] { throw Orn::ETimeoutException(L"m"); }).ClassAndMessage(),
            L"ETimeoutException: m");
}

// A lock's time-out is caught where any failed monitor lock is.
TEST(SystemUnitExceptions, AreCaughtAsTheirBase) {
  EXPECT_THROW(throw Orn::ETimeoutException(L"t"), Rtl::EMonitorLockException);
  EXPECT_EQ(OrnTest::Raised<Rtl::EMonitorLockException>([] { throw Orn::ETimeoutException(L"t"); }).ClassName(),
            Rtl::String(L"ETimeoutException"));
  EXPECT_THROW(throw Orn::EOrnInternalError(L"i"), Rtl::Exception);
}

}  // namespace
