/*
 * Exercises small helpers: tick differences, monitor locks, the version check, handle results,
 * locale-aware text, freeing an object and console output. Most tests call a helper with fixed
 * input and compare the answer, and no state passes from one test to the next. The lock tests add
 * a second thread and use atomic flags to order what both threads do. The console test starts a
 * child process that writes into a file, then compares the file's bytes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/OrnSysUtils.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHangGuard.h"
#include "support/TestRaised.h"

namespace {

using Orn::String;

// A start 1000 ms ahead of now gives an unsigned difference of 4294966296, or -1000 when read as
// signed. The expected answer is the signed maximum, so a wait loop sees a very long time, not a
// negative one.
TEST(TicksSince, WrappedStartAnswersLargestSignedValue) {
  EXPECT_EQ(Orn::TicksSince(::GetTickCount() + 1000), 2147483647u);
}

TEST(TicksSince, CountsElapsedMilliseconds) {
  const DWORD start = ::GetTickCount();
  ::Sleep(50);
  const DWORD elapsed = Orn::TicksSince(start);
  // The tick count advances in steps of roughly 10 to 16 ms, so a sleep of 50 can measure shorter.
  // The upper bound only rules out a wrapped difference and leaves room for a busy machine.
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 60000u);
}

// The monitor counts entries by its owning thread, so two entries need two Exit calls.
TEST(LockObject, SameThreadEntersTwiceWithoutBlocking) {
  Rtl::TMonitor monitor;
  Orn::LockObject(&monitor, 15000);
  Orn::LockObject(&monitor, 15000);
  monitor.Exit();
  monitor.Exit();
}

TEST(LockObject, TimesOutWhileAnotherThreadHoldsTheLock) {
  Rtl::TMonitor monitor;
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    Orn::TObjectLock lock(&monitor);
    held = true;
    while (!release) ::Sleep(1);
  });
  while (!held) ::Sleep(1);

  // The two calls differ in how a time-out is told: TryLockObject returns false, LockObject
  // raises.
  EXPECT_FALSE(Orn::TryLockObject(&monitor, 50));
  const OrnTest::Raised<Orn::ETimeoutException> raised([&] { Orn::LockObject(&monitor, 50); });
  EXPECT_EQ(raised.Message(), L"Internal Error: The lock could not be acquired.");
  // Must come before the join, since the holder loops until it sees this flag.
  release = true;
  holder.join();
  // Shows that the two timed-out attempts left the monitor usable once the holder had gone.
  EXPECT_TRUE(Orn::TryLockObject(&monitor, 50));
  monitor.Exit();
}

TEST(LockObject, WaitsUntilTheHolderLeaves) {
  Rtl::TMonitor monitor;
  std::atomic<bool> held{false}, leaving{false};
  std::thread holder([&] {
    Orn::TObjectLock lock(&monitor);
    held = true;
    // Time for a lock that does not wait to come in while this one holds it.
    ::Sleep(100);
    // Set while the lock is still held, as the lock object is destroyed only when the lambda ends.
    // Whoever enters afterwards must therefore read true.
    leaving = true;
  });
  while (!held) ::Sleep(1);
  Orn::LockObject(&monitor, 15000);
  // Read while inside the lock and before the join; after the join the flag would be true whether
  // or not LockObject had waited.
  const bool holderHadLeft = leaving;
  monitor.Exit();
  holder.join();
  EXPECT_TRUE(holderHadLeft) << "entered while the other thread held the lock";
}

TEST(LockObject, MissingObjectIsRefused) {
  // The unary plus turns each lambda into a plain function pointer, giving the braced list a
  // single element type.
  for (auto lock : {+[] { Orn::LockObject(nullptr, 15000); }, +[] { Orn::LockObject(nullptr); },
                    +[] { Orn::TryLockObject(nullptr, 1); }}) {
    const OrnTest::Raised<Rtl::EArgumentNilException> raised([&] { lock(); });
    EXPECT_EQ(raised.Message(), L"Internal Error: The object to lock was not assigned.");
  }
}

TEST(CheckWindowsVersion, ComparesMajorThenMinor) {
  EXPECT_TRUE(Orn::CheckWindowsVersion(0, 0));
  // On a 10.0 system this holds because 10 is above 5; the minor numbers, 0 against 1, are not
  // compared.
  EXPECT_TRUE(Orn::CheckWindowsVersion(5, 1));
  EXPECT_FALSE(Orn::CheckWindowsVersion(1000, 0));
  // The Windows 10 flag follows the same rule.
  EXPECT_EQ(Orn::IsWindows10OrLater, Orn::CheckWindowsVersion(10, 0));
}

TEST(CheckHandleResult, RaisesTheLastErrorForAnInvalidHandle) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  const OrnTest::Raised<Rtl::EOSError> raised([&] { Orn::CheckHandleResult(INVALID_HANDLE_VALUE); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(raised.Message(), L"System Error.  Code: 5.\r\n" + Rtl::SysErrorMessage(ERROR_ACCESS_DENIED));
  HANDLE some = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1234));
  EXPECT_EQ(Orn::CheckHandleResult(some), some);
}

TEST(LocaleText, ComparesAndMapsCaseThroughTheLocale) {
  EXPECT_TRUE(Orn::SameTextLocale(L"Vantrel.EXE", L"vantrel.exe"));
  EXPECT_FALSE(Orn::SameTextLocale(L"Vantrel", L"Vantrel2"));
  EXPECT_EQ(Orn::UpperCaseLocale(L"abc \u00e4\u00f6"), L"ABC \u00c4\u00d6");
  EXPECT_EQ(Orn::LowerCaseLocale(L"ABC \u00c4"), L"abc \u00e4");
}

TEST(LocaleText, PosTextFindsIgnoringCase) {
  struct Case {
    const wchar_t* sub;
    const wchar_t* text;
    std::size_t position;
  };
  // Positions count from 1 and 0 means not found: in the first case the W of WINE is the eighth
  // character. An empty search text is never found, not even in an empty text.
  for (const Case& c : {Case{L"wine", L"Z:\\usr\\WINE\\bin", 8}, Case{L"x", L"abc", 0}, Case{L"ABC", L"abc", 1},
                        Case{L"bc", L"", 0}, Case{L"", L"abc", 0}, Case{L"", L"", 0}}) {
    EXPECT_EQ(Orn::PosText(c.sub, c.text), c.position) << Rtl::String(c.sub);
  }
}

TEST(SmallText, EndsWithStrIsExact) {
  EXPECT_TRUE(Orn::EndsWithStr(L"Info.plist", L".plist"));
  EXPECT_FALSE(Orn::EndsWithStr(L"Info.plist", L".PLIST"));
  EXPECT_TRUE(Orn::EndsWithStr(L"abc", L""));
  EXPECT_FALSE(Orn::EndsWithStr(L"c", L"abc"));
}

TEST(SmallText, FirstAndLastCharOfEmptyTextAreNul) {
  EXPECT_EQ(Orn::FirstChar(L""), L'\0');
  EXPECT_EQ(Orn::LastChar(L""), L'\0');
  EXPECT_EQ(Orn::FirstChar(L"ab"), L'a');
  EXPECT_EQ(Orn::LastChar(L"ab"), L'b');
}

TEST(SmallText, IsDecimalDigitFollowsUnicodeAboveLatin1) {
  EXPECT_TRUE(Orn::IsDecimalDigit(L'0'));
  EXPECT_TRUE(Orn::IsDecimalDigit(L'9'));
  EXPECT_FALSE(Orn::IsDecimalDigit(L'a'));
  EXPECT_FALSE(Orn::IsDecimalDigit(L'\u00b2'));  // superscript two: not within 0-255's digits
  EXPECT_TRUE(Orn::IsDecimalDigit(L'\u0663'));   // Arabic-Indic digit three
  EXPECT_FALSE(Orn::IsDecimalDigit(L'\u4e00'));
}

TEST(FreeAndClear, ClearsTheVariableAndFreesTheObject) {
  struct Tracked {
    // Points to a flag outside the object, so the flag can still be read once the object is gone.
    bool* freed;
    ~Tracked() { *freed = true; }
  };
  bool freed = false;
  auto object = std::make_unique<Tracked>(Tracked{&freed});
  freed = false;  // the temporary above was destroyed
  Orn::FreeAndClear(object);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(freed);
  Orn::FreeAndClear(object);  // nothing held: nothing happens
}

// WriteConsoleLine's console mode is per process, so each case runs in a child
// whose standard output is a file.
ORN_TEST_CHILD(WriteConsoleLines) {
  for (const auto& line : args) Orn::WriteConsoleLine(line);
  return 0;
}

TEST(WriteConsoleLine, RedirectedFileGetsThePreambleOnceThenUtf8Lines) {
  OrnTest::TempFolder folder;
  const String outputPath = folder / L"out.txt";
  {
    // The handle must be marked inheritable here and inheritance switched on in CreateProcessW, or
    // the child could not write to it. The enclosing block closes the handles before the file is
    // read back.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Rtl::UniqueHandle output(::CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(output);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION info{};
    // Not const, because CreateProcessW may write into the command line buffer.
    String line = OrnTest::ChildCommandLine(L"WriteConsoleLines", {L"first", L"caf\u00e9"});
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &info));
    Rtl::UniqueProcessInfo child = Rtl::UniqueProcessInfo::Adopt(info);
    ASSERT_EQ(::WaitForSingleObject(child.Process.get(), OrnTest::kHangGuardMs), WAIT_OBJECT_0);
    // Starts as a failure, so an exit code that could not be fetched does not pass for success.
    DWORD exitCode = 1;
    ::GetExitCodeProcess(child.Process.get(), &exitCode);
    ASSERT_EQ(exitCode, 0u);
  }
  // The literal is split after the preamble because a hex escape takes all hex digits that follow,
  // and the f of "first" is one. The accented letter becomes the two bytes C3 A9.
  EXPECT_EQ(OrnTest::ReadFileBytes(outputPath),
            "\xEF\xBB\xBF"
            "first\r\ncaf\xC3\xA9\r\n");
}

}  // namespace
