// Values a host script tells, framed and taken byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "OrnLX/OrnLXUtils/processes/ScriptAnswer.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "runtime/text/TextConvert.h"

namespace {

using Orn::String;

// One output and what FramedAnswer should make of it; where found is false, answer holds the text
// that the variable had before the call.
struct FrameCase {
  const char* name;
  const wchar_t* output;
  bool found;
  const wchar_t* answer;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside FrameCase; a
// failing case is then reported by its name.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FramedAnswer : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramedAnswer, IsWhatLiesBetweenTheMarksExactly) {
  // The preset text shows whether the call wrote: refused outputs must leave it as it is, while
  // the Empty case must replace it with an empty string.
  String answer = L"untouched";
  EXPECT_EQ(Orn::FramedAnswer(GetParam().output, answer), GetParam().found);
  EXPECT_EQ(answer, GetParam().answer);
}

// An opening mark counts at the output's start or after a line break, a closing mark only at the
// very end. With several marks the outermost pair bounds the value, so inner ones stay part of it.
INSTANTIATE_TEST_SUITE_P(
    Outputs, FramedAnswer,
    ::testing::Values(FrameCase{"Plain", L"orn-answer</Users/ann>orn-answer", true, L"/Users/ann"},
                      FrameCase{"BlanksAndBreaksKept", L"orn-answer< /a b \t\r\n>orn-answer", true, L" /a b \t\r\n"},
                      FrameCase{"Empty", L"orn-answer<>orn-answer", true, L""},
                      FrameCase{"MarksInsideTheValue", L"orn-answer<x>orn-answer\norn-answer<y>orn-answer", true,
                                L"x>orn-answer\norn-answer<y"},
                      FrameCase{"AfterAComplaint", L"sh: warning\norn-answer</tmp>orn-answer", true, L"/tmp"},
                      FrameCase{"NotAtALineStart", L"noise orn-answer</tmp>orn-answer", false, L"untouched"},
                      FrameCase{"Unclosed", L"orn-answer</tmp", false, L"untouched"},
                      FrameCase{"SomethingAfter", L"orn-answer</tmp>orn-answer\n", false, L"untouched"},
                      FrameCase{"ClosingOnly", L">orn-answer", false, L"untouched"},
                      FrameCase{"Nothing", L"", false, L"untouched"}),
    [](const auto& info) { return std::string(info.param.name); });

// Through the host shell: the command's one final line break goes, every
// other blank and line break stays.
TEST(FramedAnswerFromTheHost, KeepsEveryByteButTheCommandsLastLineBreak) {
  struct Case {
    const wchar_t* printed;  // printf's format
    const wchar_t* value;
  };
  // The doubled backslashes leave the escapes to the shell's printf: x\\n\\n prints x and two line
  // breaks, of which one remains. In the third case only \n goes and \r stays.
  for (const Case& c : {Case{L"a b \\n", L"a b "}, Case{L"x\\n\\n", L"x\n"}, Case{L"\\t/p\\r\\n", L"\t/p\r"},
                        Case{L"no break", L"no break"}}) {
    String output;
    // The format stands between single quotes, so a case must not contain an apostrophe, and a
    // percent sign would start a conversion.
    Orn::Wine_RunScript(
        L"FramedAnswerTest",
        Orn::CaptureExactly(L"v", L"printf '" + String(c.printed) + L"'") + L" && " + Orn::PrintFramed(L"v"),
        String(), output);
    String answer;
    EXPECT_TRUE(Orn::FramedAnswer(output, answer)) << Rtl::WideToUtf8(output);
    EXPECT_EQ(answer, c.value) << Rtl::WideToUtf8(c.printed);
  }
}

TEST(FramedAnswerFromTheHost, ACommandThatFailsAnswersNothing) {
  String output;
  // readlink fails on the missing path, so && skips the framed print. The script still reaches its
  // last line, so the runner returns normally instead of raising.
  Orn::Wine_RunScript(
      L"FramedAnswerTest",
      Orn::CaptureExactly(L"v", L"readlink -- /no-such-link-of-the-tests") + L" && " + Orn::PrintFramed(L"v"),
      String(), output);
  String answer;
  EXPECT_FALSE(Orn::FramedAnswer(output, answer)) << Rtl::WideToUtf8(output);
}

}  // namespace
