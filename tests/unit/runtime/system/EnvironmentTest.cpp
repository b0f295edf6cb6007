// The process's environment variables: set, set empty, longer than any
// first guess at their size, and not set at all.
#include <gtest/gtest.h>

#include "runtime/Types.h"
#include "runtime/system/Environment.h"
#include "runtime/win32/WinApi.h"
#include "support/TestEnvironment.h"

namespace {

using Rtl::String;

constexpr const wchar_t* kName = L"ORN_RUNTIME_ENVIRONMENT_TEST";

TEST(RuntimeEnvironment, ReadsAValueOfAnyLength) {
  for (const String& value : {String(L"short"), String(5000, L'v') + L"\u00e9nd"}) {
    const OrnTest::ScopedEnvironmentVariable variable(kName, value.c_str());
    String read;
    EXPECT_TRUE(Rtl::TryEnvironmentVariable(kName, read)) << value.size();
    EXPECT_EQ(read, value);
    EXPECT_EQ(Rtl::EnvironmentVariable(kName), value);
  }
}

// Set but empty is set: only a missing variable answers false.
TEST(RuntimeEnvironment, AnEmptyValueIsSetAndAMissingOneIsNot) {
  {
    const OrnTest::ScopedEnvironmentVariable empty(kName, L"");
    String read = L"before";
    EXPECT_TRUE(Rtl::TryEnvironmentVariable(kName, read));
    EXPECT_EQ(read, L"");
  }
  const OrnTest::ScopedEnvironmentVariable missing(kName, nullptr);
  String read;
  EXPECT_FALSE(Rtl::TryEnvironmentVariable(kName, read));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_EQ(Rtl::EnvironmentVariable(kName), L"");
}

}  // namespace
