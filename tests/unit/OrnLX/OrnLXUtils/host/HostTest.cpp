// Host questions asked in a process of their own for each starting state:
// the administrator's overrides are prepared in a registry redirected for the
// child, the Chrome OS variables in its environment.
#include <gtest/gtest.h>

#include <optional>

#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/host/HostShell.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestRegistryRedirect.h"

namespace {

using Rtl::String;

String BoolText(bool value) { return value ? L"True" : L"False"; }

String VersionText(const Orn::TLXVersion& v) {
  return std::to_wstring(v.Major) + L"." + std::to_wstring(v.Minor) + L"." + std::to_wstring(v.Release) + L"." +
         std::to_wstring(v.Build);
}

// With position 0, rfind can match only at the very start, so a prefix found later in the text
// does not count. A text equal to the prefix matches too: "Trick:" is a valid question with an
// empty version.
bool StartsWith(const String& text, const String& prefix) { return text.rfind(prefix, 0) == 0; }

// One question of the child; an error answers with its class and message.
String Answer(const String& question) {
  // The whole dispatch sits inside the try, so a question that raises still yields an answer and
  // the child goes on to the next one. The cases that ask again after an error depend on this.
  try {
    if (question == L"IsWine") return BoolText(Orn::IsWine());
    if (question == L"WineVersion") return VersionText(Orn::GetWineVersion());
    // The 6 is the length of "Trick:"; what follows is passed on unchanged, so "Trick:1.8" asks
    // about "1.8" and "Trick:" about an empty text. The numbers in the substr calls below must
    // likewise match their prefixes.
    if (StartsWith(question, L"Trick:")) return BoolText(Orn::WineTrickApplies(question.substr(6)));
    if (question == L"IsChromeOS") return BoolText(Orn::IsChromeOS());
    if (question == L"ShellPath") return Orn::GetShellPath();
    if (question == L"ShellExists") return BoolText(Orn::ShellExists());
    // Changes that come too late: the answers were worked out already.
    if (StartsWith(question, L"SetIsWine:")) {
      // This runs in the child, after earlier questions may have been answered, and so shows
      // whether a later IsWine reads the override again.
      Orn::RegWriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", question.substr(10));
      return L"done";
    }
    if (StartsWith(question, L"SetEnv:")) {
      const String assignment = question.substr(7);
      // Splits at the first equals sign: "ANDROID_ROOT=/system" gives the name "ANDROID_ROOT" and
      // the value "/system". The question must contain one.
      const std::size_t equals = assignment.find(L'=');
      ::SetEnvironmentVariableW(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str());
      return L"done";
    }
    // A misspelt question in a case gets this text as its answer, so the comparison fails visibly.
    return L"unknown question";
  } catch (const Rtl::Exception& e) {
    // The class name is part of the answer, so a case also pins down which exception type was
    // raised, not only its message.
    return String(e.ClassName()) + L": " + e.Message();
  }
}

// Answers the questions in the order of the arguments, all in one process, so what an earlier
// question left behind is still there for the later ones. Errors are part of the output, and the
// exit code stays 0 for them. The line format must stay the same as in Expected.
ORN_TEST_CHILD(HostAnswers) {
  for (const String& question : args) {
    OrnTest::WriteChildOutput(question + L"=" + Answer(question) + L"\n");
  }
  return 0;
}

// The Wine version of this host as the detection reads it.
const wchar_t* const kWine = L"<wine>";

// One starting state and the conversation held with it. An override of nullopt is not written at
// all, which differs from writing an empty text.
struct HostCase {
  const char* name;
  std::optional<String> isWineOverride;  // HKCU\Software\Wine\OrnivoxIsWine
  std::optional<String> tricksOverride;  // HKLM\Software\Wine\OrnivoxWineTricks
  std::vector<std::pair<String, std::optional<String>>> environment;
  // A list of pairs and not a map, because the order counts and the same question may be asked
  // more than once with different answers, as in TricksOverrideOutOfRangeFailsOnce.
  std::vector<std::pair<String, String>> answers;  // question, answer
};

// GoogleTest finds this overload by the argument's type and shows the case's name as the
// parameter.
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

// Asks ntdll itself through wine_get_version, an export that Wine adds and Windows does not have,
// so the expected value does not come from GetWineVersion. Without the export the result is
// "none", which no version text equals.
String HostWineVersion() {
  using WineGetVersionProc = const char*(CDECL*)();
  const auto wineGetVersion = reinterpret_cast<WineGetVersionProc>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
  return wineGetVersion ? VersionText(Orn::StrToLXVersion(Rtl::Utf8ToWide(wineGetVersion()))) : L"none";
}

String Expected(const HostCase& c) {
  String text;
  for (const auto& [question, answer] : c.answers)
    text += question + L"=" + (answer == kWine ? HostWineVersion() : answer) + L"\n";
  return text;
}

class HostAnswersInChild : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostAnswersInChild, AnswersAsTheStartingStateSays) {
  const HostCase& c = GetParam();
  OrnTest::RedirectedRegistry registry;
  if (c.isWineOverride)
    registry.WriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", *c.isWineOverride);
  if (c.tricksOverride)
    registry.WriteString(HKEY_LOCAL_MACHINE, L"Software\\Wine", L"OrnivoxWineTricks", *c.tricksOverride);
  // The child picks up the redirected registry through this environment variable, so the object
  // has to stay alive until RunAndCapture has returned.
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  // The host's own variables must not leak into a case that does not set them.
  OrnTest::ScopedEnvironmentVariable storage(L"ANDROID_STORAGE", nullptr);
  OrnTest::ScopedEnvironmentVariable root(L"ANDROID_ROOT", nullptr);
  // These come after the two variables cleared above, so a case's own ANDROID values win over the
  // clearing. They are held in a vector to outlive the loop, because the child inherits the
  // environment as it is when it starts.
  std::vector<std::unique_ptr<OrnTest::ScopedEnvironmentVariable>> environment;
  for (const auto& [name, value] : c.environment)
    environment.push_back(
        std::make_unique<OrnTest::ScopedEnvironmentVariable>(name.c_str(), value ? value->c_str() : nullptr));

  // All questions go to a single child; one child for each question would hide which answers are
  // kept and which errors are raised only once.
  std::vector<String> questions;
  for (const auto& answer : c.answers) questions.push_back(answer.first);
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"HostAnswers", questions));
  // Checked first, with the output as the message, because a child that stopped during start-up
  // prints its reason there and not any answers.
  ASSERT_EQ(result.exitCode, 0u) << result.output;
  EXPECT_EQ(Rtl::Utf8ToWide(result.output), Expected(c));
}

// These texts follow the form made by Answer: class name, colon, message. The class differs
// between them, since the missing version raises EOrnInternalError and the other two a plain
// Exception.
const String kNotWine = L"Exception: Internal Error: This function should only be reachable on WINE.";
const String kOnChromeOS = L"Exception: Internal Error: This function should not be reachable on Chrome OS.";
const String kNoVersion = L"EOrnInternalError: Internal Error: Wine Version was not specified.";

// For the tricks override, "False" leaves only "always" applying, while "True" makes every trick
// asked about here apply, even "abc" and outside Wine. A version stands in for the detected one
// when deciding on tricks, and a trick applies if its own version is higher: with 1.7.2 assumed,
// 1.7.1 and 1.7.2 give False and 1.8 gives True. WineVersion still reports the real one. Outside
// Wine an assumed version has no effect, so 6.0 against 5.0 gives False. "True" and "False" are
// accepted in any case and with spaces around them.
INSTANTIATE_TEST_SUITE_P(
    StartingStates, HostAnswersInChild,
    ::testing::Values(
        HostCase{"NoOverrides",
                 std::nullopt,
                 std::nullopt,
                 {},
                 {{L"IsWine", L"True"},
                  {L"WineVersion", kWine},
                  {L"Trick:always", L"True"},
                  {L"Trick:unknown", L"True"},
                  {L"Trick:max", L"True"},
                  {L"Trick:1.0", L"False"},
                  {L"Trick:99.0", L"True"},
                  {L"Trick:", kNoVersion},
                  // Errors are not remembered: asked again, raised again.
                  {L"Trick:", kNoVersion},
                  {L"Trick:x1.0", L"Exception: Internal Error: Unexpected Wine Version: \"x1.0\""},
                  {L"Trick:Always", L"Exception: Internal Error: Unexpected Wine Version: \"Always\""},
                  {L"IsChromeOS", L"False"},
                  {L"ShellPath", L"/bin/bash"},
                  {L"ShellExists", L"True"}}},
        HostCase{"IsWineFalseAnyCase",
                 L" false ",
                 std::nullopt,
                 {{L"ANDROID_STORAGE", L"/storage"}, {L"ANDROID_ROOT", L"/system"}},
                 {{L"IsWine", L"False"},
                  {L"WineVersion", L"0.0.0.0"},
                  {L"Trick:always", L"False"},
                  {L"Trick:", L"False"},
                  {L"IsChromeOS", L"False"},
                  {L"ShellPath", kNotWine},
                  {L"ShellExists", kNotWine}}},
        HostCase{
            "IsWineTrueStillAsksWine", L"TRUE", std::nullopt, {}, {{L"IsWine", L"True"}, {L"WineVersion", kWine}}},
        HostCase{"IsWineOtherTextIsNoOverride",
                 L"maybe",
                 std::nullopt,
                 {},
                 {{L"IsWine", L"True"}, {L"WineVersion", kWine}}},
        HostCase{"TricksFalse",
                 std::nullopt,
                 L"False",
                 {},
                 {{L"Trick:always", L"True"},
                  {L"Trick:unknown", L"False"},
                  {L"Trick:max", L"False"},
                  {L"Trick:99.0", L"False"},
                  {L"Trick:", L"False"}}},
        HostCase{"TricksTrueOutsideWine",
                 L"False",
                 L" true ",
                 {},
                 {{L"IsWine", L"False"},
                  {L"Trick:always", L"True"},
                  {L"Trick:unknown", L"True"},
                  {L"Trick:1.0", L"True"},
                  {L"Trick:", L"True"},
                  {L"Trick:abc", L"True"}}},
        HostCase{"TricksAssumeVersion",
                 std::nullopt,
                 L"1.7.2",
                 {},
                 {{L"Trick:1.7.2", L"False"},
                  {L"Trick:1.7.1", L"False"},
                  {L"Trick:1.8", L"True"},
                  {L"Trick:always", L"True"},
                  {L"WineVersion", kWine}}},
        HostCase{"TricksAsUnderWine5",
                 std::nullopt,
                 L"5.0",
                 {},
                 {{L"Trick:4.0", L"False"},
                  {L"Trick:5.0", L"False"},
                  {L"Trick:6.0", L"True"},
                  {L"Trick:always", L"True"}}},
        // An override that is no version fails the first question only; the
        // detected Wine version answers from then on.
        HostCase{"TricksOverrideOutOfRangeFailsOnce",
                 std::nullopt,
                 L"70000.1",
                 {},
                 {{L"Trick:99.0", L"ERangeError: Range check error"},
                  {L"Trick:99.0", L"True"},
                  {L"Trick:1.0", L"False"},
                  {L"Trick:always", L"True"}}},
        HostCase{"TricksVersionOutsideWine", L"False", L"5.0", {}, {{L"Trick:6.0", L"False"}}},
        HostCase{"ChromeOS",
                 std::nullopt,
                 std::nullopt,
                 {{L"ANDROID_STORAGE", L"/storage/emulated/0"}, {L"ANDROID_ROOT", L"/system"}},
                 {{L"IsChromeOS", L"True"}, {L"ShellPath", kOnChromeOS}, {L"ShellExists", kOnChromeOS}}},
        HostCase{"AndroidRootEmpty",
                 std::nullopt,
                 std::nullopt,
                 {{L"ANDROID_STORAGE", L"/storage"}, {L"ANDROID_ROOT", L""}},
                 {{L"IsChromeOS", L"False"}}},
        HostCase{"AndroidStorageMissing",
                 std::nullopt,
                 std::nullopt,
                 {{L"ANDROID_ROOT", L"/system"}},
                 {{L"IsChromeOS", L"False"}}},
        HostCase{"AnswersAreKeptForTheProcess",
                 std::nullopt,
                 std::nullopt,
                 {},
                 {{L"IsWine", L"True"},
                  {L"IsChromeOS", L"False"},
                  {L"SetIsWine:False", L"done"},
                  {L"SetEnv:ANDROID_STORAGE=/storage", L"done"},
                  {L"SetEnv:ANDROID_ROOT=/system", L"done"},
                  {L"IsWine", L"True"},
                  {L"WineVersion", kWine},
                  {L"IsChromeOS", L"False"},
                  {L"ShellPath", L"/bin/bash"}}}));

// The error appears even for "always", which needs no version to compare, so the override is read
// before the trick's name settles the answer. Answer catches it, hence the exit code of 0.
TEST(HostOverrides, OverrideOfTheWrongTypePassesTheRegistryErrorOn) {
  OrnTest::RedirectedRegistry registry;
  registry.WriteDword(HKEY_LOCAL_MACHINE, L"Software\\Wine", L"OrnivoxWineTricks", 1);
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"HostAnswers", {L"Trick:always"}));
  ASSERT_EQ(result.exitCode, 0u);
  EXPECT_EQ(Rtl::Utf8ToWide(result.output),
            L"Trick:always=ERegistryException: Invalid data type for 'OrnivoxWineTricks'\n");
}

// The utility unit's start-up asks whether this is Wine (for its self-test),
// so a broken override stops the start before anything else asks.
TEST(HostOverrides, IsWineOverrideOfTheWrongTypeStopsTheStart) {
  OrnTest::RedirectedRegistry registry;
  // The type alone causes the error: a DWORD of 0 is not taken as "False".
  registry.WriteDword(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", 0);
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"HostAnswers", {L"IsWine"}));
  // Unlike in the test above, the failure comes before HostAnswers runs, so the exit code is 1 and
  // the output has no "IsWine=" in front.
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.output, "the units did not start: ERegistryException: Invalid data type for 'OrnivoxIsWine'");
}

// In this process: the test prefix sets no overrides.
TEST(HostDetection, UnderWineReportsWinesOwnVersion) {
  EXPECT_TRUE(Orn::IsWine());
  EXPECT_EQ(VersionText(Orn::GetWineVersion()), HostWineVersion());
  // Rules out that the two texts above agree merely because both versions came out as 0.0.0.0.
  EXPECT_NE(Orn::GetWineVersion(), Orn::TLXVersion{});
}

}  // namespace
