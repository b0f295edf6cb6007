// The system unit's start-up adjustments of the runtime: truth words, lenient
// decoding, the Windows 10 flag, the Bulgarian short date format and the
// failure hook of routines bound on first use. The test program has run the
// unit's start-up as the launcher does.
#include <gtest/gtest.h>

#include <cstring>

#include "core/OrnClasses.h"
#include "core/OrnSysUtils.h"
#include "core/OrnSysUtils/Startup.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/Stream.h"
#include "runtime/system/DelayLoad.h"
#include "runtime/text/BoolText.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/FormatSettings.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"
#include "support/TestRegistry.h"
#include "support/TestStreams.h"
#include "support/TestTruthWords.h"

namespace {

using Orn::String;
using OrnTest::RaisedMessage;
using OrnTest::StreamOf;
using Words = std::vector<String>;

TEST(TruthWords, StartUpLeavesTrueYesAndFalseNo) {
  EXPECT_EQ(Rtl::TrueBoolStrs(), (Words{L"True", L"Yes"}));
  EXPECT_EQ(Rtl::FalseBoolStrs(), (Words{L"False", L"No"}));
  EXPECT_EQ(Rtl::BoolToStr(true, /*UseBoolStrs=*/true), L"True");
  EXPECT_EQ(Rtl::BoolToStr(false, /*UseBoolStrs=*/true), L"False");
  EXPECT_EQ(Rtl::BoolToStr(true), L"-1");
  EXPECT_EQ(Rtl::BoolToStr(false), L"0");
}

// Changes the process's word lists for one test and puts them back.
class TruthWordLists : public ::testing::Test {
 private:
  OrnTest::ScopedTruthWords FSaved;
};

TEST_F(TruthWordLists, AreCompletedWithoutDuplicatesInAnotherCase) {
  Rtl::SetTrueBoolStrs({L"true"});
  Rtl::SetFalseBoolStrs({L"no"});
  Orn::CompleteBoolStrs();
  EXPECT_EQ(Rtl::TrueBoolStrs(), (Words{L"true", L"Yes"}));
  EXPECT_EQ(Rtl::FalseBoolStrs(), (Words{L"no", L"False"}));
  EXPECT_EQ(Rtl::BoolToStr(true, true), L"true");
  EXPECT_EQ(Rtl::BoolToStr(false, true), L"no");
}

TEST_F(TruthWordLists, EmptyListsGetAllFourWords) {
  Rtl::SetTrueBoolStrs({});
  Rtl::SetFalseBoolStrs({});
  EXPECT_EQ(Rtl::BoolToStr(true, true), L"True");
  Orn::CompleteBoolStrs();
  Orn::CompleteBoolStrs();
  EXPECT_EQ(Rtl::TrueBoolStrs(), (Words{L"True", L"Yes"}));
  EXPECT_EQ(Rtl::FalseBoolStrs(), (Words{L"False", L"No"}));
}

// UTF-8 asks the conversion to reject malformed input; after the start-up
// that the test program ran, nothing in the process does.
TEST(LenientDecoding, TurnsMalformedBytesIntoReplacementCharacters) {
  EXPECT_EQ(Rtl::TEncoding::UTF8()->GetString("a\xC3(\xFF"
                                              "b",
                                              5),
            L"a\uFFFD(\uFFFDb");
  Orn::TOrnStringList list;
  list.LoadFromStream(*StreamOf("x\xFFy\r\n\xE2\x82"), Rtl::TEncoding::UTF8());
  EXPECT_EQ(list.ToArray(), (Words{L"x\uFFFDy", L"\uFFFD"}));
  wchar_t out[4] = {};
  EXPECT_EQ(Orn::LenientCodePageToWide(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, out, 4), 1);
  EXPECT_EQ(out[0], L'\uFFFD');
}

// Wine's UTF-7 gives nothing, and names no error, for a run whose bits make
// no whole character; such bytes are one replacement character, as
// malformed ones are, never an error.
TEST(LenientDecoding, BytesThatHoldNoCharacterGiveOneReplacementCharacter) {
  for (const char* bytes : {"+", "+A", "+AB-"}) {
    SCOPED_TRACE(bytes);
    const int length = static_cast<int>(std::strlen(bytes));
    EXPECT_EQ(Orn::LenientCodePageToWide(CP_UTF7, 0, bytes, length, nullptr, 0), 1);
    wchar_t out[2] = {L'x', L'x'};
    EXPECT_EQ(Orn::LenientCodePageToWide(CP_UTF7, 0, bytes, length, out, 2), 1);
    EXPECT_EQ(out[0], L'\uFFFD');
    EXPECT_EQ(Rtl::TEncoding::UTF7()->GetString(bytes, static_cast<std::size_t>(length)), L"\uFFFD");
  }
  // An unknown code page is still an error.
  const std::unique_ptr<Rtl::TEncoding> unknown = Rtl::TEncoding::GetEncoding(5);
  EXPECT_THROW(unknown->GetString("abc", 3), Rtl::EOSError);
}

TEST(LenientDecoding, RaisesTheOsErrorWhenNothingComesOut) {
  wchar_t out[1] = {};
  const OrnTest::Raised<Rtl::EOSError> raised([&] { Orn::LenientCodePageToWide(CP_UTF8, 0, "abc", 3, out, 1); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(raised.Message(), L"System Error.  Code: 122.\r\n" + Rtl::SysErrorMessage(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(Orn::LenientCodePageToWide(CP_UTF8, 0, "", 0, out, 1), 0);
}

TEST(WindowsVersionFlag, IsSetByStartUp) {
  // The test prefix's Wine 8 reports Windows 7 (6.1), so the flag is false here.
  EXPECT_EQ(Orn::IsWindows10OrLater, Orn::CheckWindowsVersion(10, 0));
}

// Reports the Windows 10 flag that the unit's start-up set: "1" or "0".
ORN_TEST_CHILD(ReportWindows10Flag) {
  OrnTest::WriteChildOutput(Orn::IsWindows10OrLater ? L"1" : L"0");
  return 0;
}

struct WindowsVersionCase {
  const char* name;
  const wchar_t* wineVersion;  // Wine's name of the Windows version to report
  const char* flag;
};

void PrintTo(const WindowsVersionCase& c, std::ostream* os) { *os << c.name; }

// Wine reports to a program the Windows version set for its file name under
// HKCU\Software\Wine\AppDefaults. The child is a copy of this binary under a
// name of the test's own, so the setting reaches no other program.
class WindowsVersionFlagInChild : public ::testing::TestWithParam<WindowsVersionCase> {};

TEST_P(WindowsVersionFlagInChild, FollowsTheVersionWineReports) {
  const WindowsVersionCase& c = GetParam();
  OrnTest::TempFolder folder;
  const String exeName =
      L"OrnTestsVersion_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + Rtl::Utf8ToWide(c.name) + L".exe";
  const String exePath = folder / exeName;
  ASSERT_TRUE(::CopyFileW(OrnTest::TestExePath().c_str(), exePath.c_str(), TRUE)) << ::GetLastError();
  const OrnTest::TestRegistryKey settings(L"Software\\Wine\\AppDefaults\\" + exeName);
  OrnTest::WriteUserString(settings.Path(), L"Version", c.wineVersion);

  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLineOf(exePath, L"ReportWindows10Flag"));

  ASSERT_EQ(result.exitCode, 0u) << result.output;
  EXPECT_EQ(result.output, c.flag);
}

INSTANTIATE_TEST_SUITE_P(Versions, WindowsVersionFlagInChild,
                         ::testing::Values(WindowsVersionCase{"Windows7", L"win7", "0"},
                                           WindowsVersionCase{"Windows81", L"win81", "0"},
                                           WindowsVersionCase{"Windows10", L"win10", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Routines bound on first use.
using NoArguments = DWORD WINAPI();

TEST(DelayedLoading, MissingRoutineByName) {
  Rtl::TDelayedRoutine<NoArguments> routine("kernel32.dll", "OrnNoSuchRoutine");
  EXPECT_EQ(RaisedMessage<Orn::EDelayedLoadLibrary>(routine),
            L"Could not load \"OrnNoSuchRoutine\" from \"kernel32.dll\".");
}

TEST(DelayedLoading, MissingRoutineByOrdinal) {
  Rtl::TDelayedRoutine<NoArguments> routine("kernel32.dll", DWORD{65000});
  EXPECT_EQ(RaisedMessage<Orn::EDelayedLoadLibrary>(routine), L"Could not load index 65000 from \"kernel32.dll\".");
}

TEST(DelayedLoading, MissingLibrary) {
  Rtl::TDelayedRoutine<NoArguments> routine("ornnosuchlibrary.dll", "Anything");
  EXPECT_EQ(RaisedMessage<Orn::EDelayedLoadLibrary>(routine), L"Could not load \"ornnosuchlibrary.dll\".");
}

TEST(DelayedLoading, AMissingFinalPathRoutineIsNamed) {
  Rtl::TDelayLoadInfo info;
  info.DllName = "kernel32.dll";
  info.ImportByName = true;
  info.ProcName = "GetFinalPathNameByHandleW";
  const OrnTest::Raised<Orn::EDelayedLoadLibrary> raised(
      [&] { Orn::DelayedLoadFailure(Rtl::dliFailGetProcAddress, info); });
  EXPECT_STREQ(raised.ClassName(), L"EDelayedLoadLibrary");
  EXPECT_EQ(raised.Message(), L"Could not load \"GetFinalPathNameByHandleW\" from \"kernel32.dll\".");
  // Other notifications are not the hook's business.
  EXPECT_EQ(Orn::DelayedLoadFailure(1, info), nullptr);
  EXPECT_EQ(Orn::DelayedLoadFailure(5, info), nullptr);
}

struct ShortDateCase {
  const char* name;
  LCID locale;
  String format;
  String expected;
};

void PrintTo(const ShortDateCase& c, std::ostream* os) { *os << c.name; }

class BulgarianShortDate : public ::testing::TestWithParam<ShortDateCase> {};

TEST_P(BulgarianShortDate, IsRepairedOnlyUnderLocale1026) {
  const ShortDateCase& c = GetParam();
  EXPECT_EQ(Orn::RepairedBulgarianShortDateFormat(c.locale, c.format), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BulgarianShortDate,
    ::testing::Values(
        ShortDateCase{"QuotedSlash", 1026, L"d/M/yyyy '\u0433/'", L"d/M/yyyy '\u0433.'"},
        ShortDateCase{"OnlyTheQuotedSlash", 1026, L" '\u0433/'", L" '\u0433.'"},
        ShortDateCase{"SlashAfterQuote", 1026, L"d/M/yyyy '\u0433'/", L"d/M/yyyy"},
        ShortDateCase{"OtherFormat", 1026, L"d/M/yyyy", L"d/M/yyyy"},
        ShortDateCase{"NoSpaceBefore", 1026, L"d/M/yyyy'\u0433/'", L"d/M/yyyy'\u0433/'"},
        ShortDateCase{"NarrowNoBreakSpaceBefore", 1026, L"d/MM/yyyy\u202F'\u0433'/", L"d/MM/yyyy\u202F'\u0433'/"},
        ShortDateCase{"OtherLocale", 1033, L"d/M/yyyy '\u0433/'", L"d/M/yyyy '\u0433/'"},
        ShortDateCase{"OtherLocaleSlashAfterQuote", 1049, L"d/M/yyyy '\u0433'/", L"d/M/yyyy '\u0433'/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes the thread locale and the short date format after the unit's
// start-up to a file, as "<locale>|<format>" in UTF-8. Args: that file, and
// optionally a UTF-8 file with the format to start from.
ORN_TEST_CHILD(ShortDateAfterStartUp) {
  if (args.empty()) return 2;
  if (args.size() > 1) {
    Orn::OrnSysUtils::Finalize();
    Rtl::FormatSettings().ShortDateFormat = Rtl::Utf8ToWide(OrnTest::ReadFileBytes(args[1]));
    Orn::OrnSysUtils::Initialize();
  }
  OrnTest::WriteFileBytes(
      args[0], Rtl::WideToUtf8(std::to_wstring(::GetThreadLocale()) + L"|" + Rtl::FormatSettings().ShortDateFormat));
  return 0;
}

// Wine takes a process's locale from LC_ALL in its host environment, and
// SetThreadLocale changes nothing under Wine 8. So the child is started by
// the host shell through Wine's loader, with LC_ALL set. Wine also records
// that locale in the prefix's registry, which the programs of the prefix
// share: the child runs in the session's prefix for other locales, and its
// files lie on drive Z, which both prefixes see alike.
class BulgarianStartUp : public ::testing::Test {
 protected:
  String RunChild(const std::vector<String>& args) {
    String command = L"WINEPREFIX='" + OrnTest::SessionPrefixPath(L"locale") + L"' LC_ALL=bg_BG.UTF-8 '" +
                     String(ORN_WINE_LOADER) + L"' '" + OrnTest::TestExePath() +
                     L"' --orn-child ShortDateAfterStartUp '" + Output + L"'";
    for (const String& arg : args) command += L" '" + arg + L"'";
    EXPECT_EQ(OrnTest::RunHostCommand(Folder.DosPath(), command + L" >/dev/null 2>&1"), 0);
    return Rtl::Utf8ToWide(OrnTest::ReadFileBytes(Output));
  }

  OrnTest::HostTempFolder Folder;
  const String Output = Folder.DosPath() + L"result.txt";
};

// Wine records the locale a process starts under in its prefix's registry,
// where every program of that prefix reads its locale settings.
TEST_F(BulgarianStartUp, LeavesTheLocaleOfThisTestsPrefixAlone) {
  const auto localeValue = [] {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    const LONG result = ::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"Locale", RRF_RT_REG_SZ,
                                       nullptr, value, &size);
    return result == ERROR_SUCCESS ? String(value) : L"error " + std::to_wstring(result);
  };
  const String before = localeValue();
  RunChild({});
  EXPECT_EQ(localeValue(), before);
}

TEST_F(BulgarianStartUp, LeavesWinesOwnPatternAsItIs) {
  // Wine 8's pattern is "d.MM.yyyy", a narrow no-break space (U+202F) and
  // "'г'.": with the separator as placeholder it ends in "'г'/" after U+202F,
  // not after a plain space as Windows' "d.M.yyyy 'г.'" does, so nothing is
  // repaired.
  EXPECT_EQ(RunChild({}), L"1026|d/MM/yyyy\u202F'\u0433'/");
}

TEST_F(BulgarianStartUp, RepairsAWindowsPattern) {
  const String format = Folder.DosPath() + L"format.txt";
  OrnTest::WriteFileBytes(format, Rtl::WideToUtf8(L"d/M/yyyy '\u0433/'"));
  EXPECT_EQ(RunChild({format}), L"1026|d/M/yyyy '\u0433.'");
}

}  // namespace
