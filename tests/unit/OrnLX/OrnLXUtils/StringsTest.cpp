// The utility unit's string tests and the shell quoting.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"

namespace {

using Orn::String;

// The three Str answers respect case and the three Text answers ignore it. The functions take the
// text first and the part looked for second.
struct StringTestCase {
  const wchar_t* text;
  const wchar_t* other;
  bool startsStr, endsStr, containsStr, startsText, endsText, containsText;
};

// googletest finds this overload by the argument's type and uses it to show a failing case; the
// wide texts become UTF-8 because the stream is narrow.
void PrintTo(const StringTestCase& c, std::ostream* os) {
  *os << '"' << Rtl::WideToUtf8(c.text) << "\" / \"" << Rtl::WideToUtf8(c.other) << '"';
}

class StringTests : public ::testing::TestWithParam<StringTestCase> {};

TEST_P(StringTests, AnswerAsTheirRuleSays) {
  const StringTestCase& c = GetParam();
  EXPECT_EQ(Orn::StartsStr(c.text, c.other), c.startsStr);
  EXPECT_EQ(Orn::EndsStr(c.text, c.other), c.endsStr);
  EXPECT_EQ(Orn::ContainsStr(c.text, c.other), c.containsStr);
  EXPECT_EQ(Orn::StartsText(c.text, c.other), c.startsText);
  EXPECT_EQ(Orn::EndsText(c.text, c.other), c.endsText);
  EXPECT_EQ(Orn::ContainsText(c.text, c.other), c.containsText);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringTests,
                         ::testing::Values(
                             //              text            other      sStr   eStr   cStr   sText  eText  cText
                             StringTestCase{L"/bin/sh x", L"/bin/sh ", true, false, true, true, false, true},
                             StringTestCase{L"Hello", L"hello", false, false, false, true, true, true},
                             StringTestCase{L"a.PLIST", L".plist", false, false, false, false, true, true},
                             StringTestCase{L"abc", L"", true, true, false, true, true, false},
                             StringTestCase{L"", L"", true, true, false, true, true, false},
                             StringTestCase{L"ab", L"abc", false, false, false, false, false, false},
                             StringTestCase{L"x\u00E9y", L"\u00C9", false, false, false, false, false, true},
                             StringTestCase{L"c:\\Program Files", L"C:\\", false, false, false, true, false, true}));

// The expected text has no surrounding quotes: ShellQuote only escapes, and its caller writes the
// double quotes around the result.
struct QuoteCase {
  const wchar_t* value;
  const wchar_t* expected;
};

class ShellQuoteCases : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ShellQuoteCases, EscapesWhatTheShellExpandsBetweenDoubleQuotes) {
  EXPECT_EQ(Orn::ShellQuote(GetParam().value), GetParam().expected);
}

// A space, an apostrophe and a tilde stay as they are, being literal between double quotes. Each
// carriage return becomes a command substitution that prints it; the shell strips only trailing
// newlines from such output, so the return survives.
INSTANTIATE_TEST_SUITE_P(Values, ShellQuoteCases,
                         ::testing::Values(QuoteCase{L"/Users/ann/My Files", L"/Users/ann/My Files"},
                                           QuoteCase{L"a\"b", L"a\\\"b"}, QuoteCase{L"$HOME", L"\\$HOME"},
                                           QuoteCase{L"`id`", L"\\`id\\`"}, QuoteCase{L"a\\b", L"a\\\\b"},
                                           QuoteCase{L"it's ~", L"it's ~"},
                                           QuoteCase{L"a\rb\r", L"a$(printf '\\r')b$(printf '\\r')"},
                                           QuoteCase{L"", L""}));

// The host shell itself gives each quoted value back unchanged.
TEST(ShellQuoteOnTheHost, ShellTakesQuotedValuesLiterally) {
  const std::vector<String> values = {L"a\"b",     L"$HOME and ${PATH}", L"`id` $(id)",       L"a\\b\\",
                                      L"\\$x\\\"", L"it's ~ * ? [a] !x", L"caf\u00E9 \u2713", L"car\rriage\r\n"};
  OrnTest::HostTempFolder folder;
  String script;
  // Value 0 goes to v0.txt, value 1 to v1.txt and so on. printf with '%s' adds no newline and does
  // not read the value as a format, so each file holds exactly what the shell made of the quoted
  // text.
  for (std::size_t i = 0; i < values.size(); ++i)
    script += L"printf '%s' \"" + Orn::ShellQuote(values[i]) + L"\" > \"" + Orn::ShellQuote(folder.NativePath()) +
              L"v" + std::to_wstring(i) + L".txt\"\n";
  // The shell runs the lines in order, so done.txt appears after the value files are written. It
  // is made under another name and then renamed, so it never shows up half made.
  script += L"echo > \"" + folder.NativePath() + L"done.tmp\" && mv \"" + folder.NativePath() + L"done.tmp\" \"" +
            folder.NativePath() + L"done.txt\"\n";
  // The same folder goes by two names: the DOS path for file access from this process, the native
  // path inside the script and on the shell's command line.
  OrnTest::WriteFileBytes(folder.DosPath() + L"script.sh", Rtl::WideToUtf8(script));

  Orn::RunProcessAndCheck(L"/bin/sh " + folder.NativePath() + L"script.sh", L"", SW_HIDE, NORMAL_PRIORITY_CLASS, L"",
                          L"", nullptr, L"");
  // An ASSERT, since without the marker the value files may be absent or incomplete and comparing
  // them would say nothing about the quoting.
  ASSERT_TRUE(OrnTest::WaitForFile(folder.DosPath() + L"done.txt"));
  // Bytes are compared with the UTF-8 form of the value, so the final "\r\n" of the last one must
  // survive too.
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(OrnTest::ReadFileBytes(folder.DosPath() + L"v" + std::to_wstring(i) + L".txt"),
              Rtl::WideToUtf8(values[i]))
        << i;
}

struct AppendCase {
  const wchar_t* text;
  const wchar_t* item;
  const wchar_t* expected;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << '"' << Rtl::WideToUtf8(c.text) << "\" + \"" << Rtl::WideToUtf8(c.item) << '"';
}

class AppendWithSeparatorCases : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendWithSeparatorCases, AppendsItem) {
  // A copy of the case's text, because the function changes its first argument in place.
  Rtl::String text = GetParam().text;
  Orn::AppendWithSeparator(text, GetParam().item, L", ");
  EXPECT_EQ(text, GetParam().expected);
}

// Only the existing text decides about the separator: "a" with an empty item becomes "a, ", while
// an empty text gets none whatever the item is.
INSTANTIATE_TEST_SUITE_P(Texts, AppendWithSeparatorCases,
                         ::testing::Values(AppendCase{L"", L"a", L"a"}, AppendCase{L"a", L"b", L"a, b"},
                                           AppendCase{L"a", L"", L"a, "}, AppendCase{L"", L"", L""}));

}  // namespace
