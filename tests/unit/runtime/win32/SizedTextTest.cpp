// The size-then-fill loop, against made-up calls of both kinds and real ones.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/win32/SizedText.h"
#include "support/TestEnvironment.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

// How a made-up call answers a buffer that is too small.
enum class TShortBuffer { AsksForSize, CutsShort };

// A call that fills in text, answering as the Win32 calls do.
struct FakeCall {
  String text;
  TShortBuffer shortBuffer;
  int calls = 0;

  // Leaves the last error alone in each branch, so the loop must go by the result. The cutting
  // kind needs a capacity of at least 1, for the terminator.
  DWORD operator()(wchar_t* buffer, DWORD capacity) {
    ++calls;
    // Strictly less, since the terminator needs a place too: with a capacity of 8, seven
    // characters fit and eight do not. The returned length leaves the terminator out.
    if (text.size() < capacity) {
      text.copy(buffer, text.size());
      buffer[text.size()] = L'\0';
      return static_cast<DWORD>(text.size());
    }
    // The needed size counts the terminator, and the buffer stays untouched, as with
    // GetEnvironmentVariableW.
    if (shortBuffer == TShortBuffer::AsksForSize) return static_cast<DWORD>(text.size() + 1);
    // As with GetModuleFileNameW, a result equal to the capacity says only that the text was cut,
    // not how long it is.
    text.copy(buffer, capacity - 1);
    buffer[capacity - 1] = L'\0';
    return capacity;
  }
};

struct SizedCase {
  const char* name;
  std::size_t length;
  TShortBuffer shortBuffer;
  int calls;  // with a first buffer of 8 characters
};

void PrintTo(const SizedCase& c, std::ostream* os) { *os << c.name; }

class SizedTextCases : public ::testing::TestWithParam<SizedCase> {};

TEST_P(SizedTextCases, ReadsTheWholeTextWithTheCallsItNeeds) {
  String text;
  for (std::size_t i = 0; i < GetParam().length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
  // The count is read from this object afterwards, so the loop has to call it and not a copy.
  FakeCall call{text, GetParam().shortBuffer};
  // Not empty at first, so that the empty case shows the old content being replaced.
  String read = L"stale";
  ASSERT_TRUE(Rtl::TryReadSizedText(call, read, 8));
  EXPECT_EQ(read, text);
  EXPECT_EQ(call.calls, GetParam().calls);
}

// A call that asks for the size needs at most a second try, with 1001 places for 1000 characters.
// One that cuts gives no size, and the eight calls match a buffer that doubles: 8, 16, 32, 64,
// 128, 256, 512, 1024.
INSTANTIATE_TEST_SUITE_P(Lengths, SizedTextCases,
                         ::testing::Values(SizedCase{"EmptyAsking", 0, TShortBuffer::AsksForSize, 1},
                                           SizedCase{"FitsWithTerminatorAsking", 7, TShortBuffer::AsksForSize, 1},
                                           SizedCase{"TerminatorMissingAsking", 8, TShortBuffer::AsksForSize, 2},
                                           SizedCase{"FarTooLongAsking", 1000, TShortBuffer::AsksForSize, 2},
                                           SizedCase{"FitsWithTerminatorCutting", 7, TShortBuffer::CutsShort, 1},
                                           SizedCase{"TerminatorMissingCutting", 8, TShortBuffer::CutsShort, 2},
                                           SizedCase{"FarTooLongCutting", 1000, TShortBuffer::CutsShort, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SizedText, TextThatGrowsBetweenTwoCallsIsReadWhole) {
  // The first answer asks for 20 characters; by the next call the text has 30.
  int calls = 0;
  const String grown(30, L'g');
  auto call = [&](wchar_t* buffer, DWORD capacity) -> DWORD {
    ++calls;
    // Room for 20 characters and a terminator. A buffer of 21 is too small for the 30 letters, so
    // the second call asks for 31 and the third one fills it.
    if (calls == 1) return 21;
    if (grown.size() >= capacity) return static_cast<DWORD>(grown.size() + 1);
    // No terminator is written, so the text's end has to come from the returned count.
    grown.copy(buffer, grown.size());
    return static_cast<DWORD>(grown.size());
  };
  EXPECT_EQ(Rtl::ReadSizedText(call, 8), grown);
  EXPECT_EQ(calls, 3);
}

// An empty text gives 0 as well; what sets this call apart is the last error it leaves. The plain
// form keeps that error and the caller's text, and the raising form carries the same code in its
// exception.
TEST(SizedText, FailureKeepsTheCallsErrorOrRaisesIt) {
  auto failing = [](wchar_t*, DWORD) -> DWORD {
    ::SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  };
  String text = L"unchanged";
  EXPECT_FALSE(Rtl::TryReadSizedText(failing, text));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_EQ(text, L"unchanged");
  const OrnTest::Raised<Rtl::EOSError> raised([&] { Rtl::ReadSizedText(failing); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

// The real calls, each made to outgrow the first buffer.
TEST(SizedText, EnvironmentVariablesOfAnyLengthAndEmptyOnes) {
  const String value(5000, L'v');
  OrnTest::ScopedEnvironmentVariable set(L"ORN_TEST_SIZED", value.c_str());
  // Binds a name to the call, leaving the buffer and capacity that the loop supplies.
  auto read = [](const wchar_t* name) {
    return [name](wchar_t* buffer, DWORD capacity) { return ::GetEnvironmentVariableW(name, buffer, capacity); };
  };
  EXPECT_EQ(Rtl::ReadSizedText(read(L"ORN_TEST_SIZED"), 16), value);

  OrnTest::ScopedEnvironmentVariable empty(L"ORN_TEST_SIZED_EMPTY", L"");
  String text = L"stale";
  EXPECT_TRUE(Rtl::TryReadSizedText(read(L"ORN_TEST_SIZED_EMPTY"), text));
  EXPECT_EQ(text, L"");

  // An absent variable must fail, where the empty one above succeeds with an empty text.
  OrnTest::ScopedEnvironmentVariable unset(L"ORN_TEST_SIZED_UNSET", nullptr);
  EXPECT_FALSE(Rtl::TryReadSizedText(read(L"ORN_TEST_SIZED_UNSET"), text));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

// A first buffer of 4 cannot hold the path, so the loop has to grow it. The 13 characters at the
// end are the backslash and the file name, and those after the drive letter show that the start is
// whole too.
TEST(SizedText, ModuleFileNameThatIsCutShort) {
  const String path = Rtl::ReadSizedText(
      [](wchar_t* buffer, DWORD capacity) { return ::GetModuleFileNameW(nullptr, buffer, capacity); }, 4);
  ASSERT_GT(path.size(), 4u);
  EXPECT_EQ(path.substr(path.size() - 13), L"\\OrnTests.exe");
  EXPECT_EQ(path.substr(1, 2), L":\\");
}

}  // namespace
