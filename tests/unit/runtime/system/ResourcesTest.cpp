// Texts from the running program's string table: read whole, and a missing
// one raised as the system's error.
#include <gtest/gtest.h>

#include "OrnLX/OrnLibStrings.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Resources.h"
#include "runtime/win32/WinApi.h"
#include "support/TestRaised.h"

namespace {

// The test program links the library's string table.
TEST(LoadResString, ReadsTheTextWithThatIdWhole) {
  EXPECT_EQ(Rtl::LoadResString(IDS_ORN_UNKNOWN_ERROR), L"An unknown error occurred.");
  // A doubled quote in the table is one quote in the text.
  EXPECT_EQ(Rtl::LoadResString(IDS_ORN_FILE_DOESNT_EXIST), L"File \"%s\" doesn't exist.");
}

TEST(LoadResString, AMissingIdIsTheSystemsResourceError) {
  const OrnTest::Raised<Rtl::EOSError> raised([] { Rtl::LoadResString(65000); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
