// Event log files: their names and contents, writers that meet in the same
// second, pruning to the newest 100, the nesting limit, and the system event
// log (which Wine writes to standard error as "err:eventlog:ReportEventW").
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <thread>

#include "OrnLX/OrnLXUtils/storage/EventLog.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

namespace {

using Orn::String;

constexpr SYSTEMTIME kTime{2025, 5, 2, 20, 14, 23, 5, 0};

bool Exists(const String& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<String> LogNames(const String& folder) {
  std::vector<String> names;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle search(::FindFirstFileW((folder + L"*").c_str(), &found));
  if (search) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(search.get(), &found));
  }
  std::sort(names.begin(), names.end());
  return names;
}

String Utf16Text(const std::string& bytes) {
  return String(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

TEST(EventLogFile, IsNamedAfterTheTimeAndHoldsTheTextAsUtf16) {
  OrnTest::TempFolder folder;
  const String written = Orn::WriteEventLogFileIn(folder.Path(), L"first line\nsecond \x20AC", kTime);
  EXPECT_EQ(written, folder / L"Log_20250520_142305_000.txt");
  const std::string bytes = OrnTest::ReadFileBytes(written);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(Utf16Text(bytes.substr(2)), L"first line\r\nsecond \x20AC\r\n");
}

TEST(EventLogFile, EventsOfOneSecondTakeTheNextFreeNumber) {
  OrnTest::TempFolder folder;
  for (int i = 0; i < 3; ++i) Orn::WriteEventLogFileIn(folder.Path(), L"event", kTime);
  EXPECT_EQ(LogNames(folder.Path()),
            (std::vector<String>{L"Log_20250520_142305_000.txt", L"Log_20250520_142305_001.txt",
                                 L"Log_20250520_142305_002.txt"}));
  // A gap is filled first.
  ASSERT_TRUE(::DeleteFileW((folder / L"Log_20250520_142305_001.txt").c_str()));
  EXPECT_EQ(Orn::WriteEventLogFileIn(folder.Path(), L"event", kTime), folder / L"Log_20250520_142305_001.txt");
  EXPECT_EQ(Orn::WriteEventLogFileIn(folder.Path(), L"event", kTime), folder / L"Log_20250520_142305_003.txt");
}

// Another writer takes each of the first two names found free just before
// the create: the log goes to the third, and theirs stay as they were.
TEST(EventLogFile, ANameTakenBeforeTheCreateMovesOnToTheNextNumber) {
  OrnTest::TempFolder folder;
  static std::vector<String> taken;
  taken.clear();
  const Orn::TScopedBeforeLogCreateForTesting race([](const String& fileName) {
    // Only this test's names: a raised error's report writes a log too.
    if (taken.size() < 2 && fileName.find(L"Log_20250520_142305_") != String::npos) {
      OrnTest::WriteFileBytes(fileName, "other writer");
      taken.push_back(fileName);
    }
  });
  const String written = Orn::WriteEventLogFileIn(folder.Path(), L"mine", kTime);
  EXPECT_EQ(taken,
            (std::vector<String>{folder / L"Log_20250520_142305_000.txt", folder / L"Log_20250520_142305_001.txt"}));
  EXPECT_EQ(written, folder / L"Log_20250520_142305_002.txt");
  EXPECT_EQ(Utf16Text(OrnTest::ReadFileBytes(written).substr(2)), L"mine\r\n");
  for (const String& name : taken) EXPECT_EQ(OrnTest::ReadFileBytes(name), "other writer");
}

TEST(EventLogFile, TwoWritersInTheSameSecondNeverOverwriteEachOther) {
  OrnTest::TempFolder folder;
  constexpr int kPerWriter = 60;
  // Both writers wait for one event so that they start together.
  const Rtl::UniqueHandle start(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(start);
  const auto writer = [&](const wchar_t* who) {
    ::WaitForSingleObject(start.get(), INFINITE);
    for (int i = 0; i < kPerWriter; ++i)
      Orn::WriteEventLogFileIn(folder.Path(), String(who) + L" " + std::to_wstring(i), kTime);
  };
  std::thread first(writer, L"first");
  std::thread second(writer, L"second");
  ::SetEvent(start.get());
  first.join();
  second.join();

  // Every event is in a file of its own.
  std::set<String> texts;
  const std::vector<String> names = LogNames(folder.Path());
  for (const String& name : names) texts.insert(Utf16Text(OrnTest::ReadFileBytes(folder / name).substr(2)));
  EXPECT_EQ(names.size(), 2u * kPerWriter);
  EXPECT_EQ(texts.size(), 2u * kPerWriter);
  EXPECT_EQ(names.back(), L"Log_20250520_142305_119.txt");
}

void MakeLogs(const String& folder, int count) {
  for (int i = 0; i < count; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"Log_20000101_000000_%03d.txt", i);
    OrnTest::WriteFileBytes(folder + name, "x");
  }
}

TEST(EventLogPruning, KeepsTheNewestHundred) {
  OrnTest::TempFolder folder;
  MakeLogs(folder.Path(), 100);
  OrnTest::WriteFileBytes(folder / L"Log_19991231_235959_000.txt", "oldest");
  OrnTest::WriteFileBytes(folder / L"other.txt", "not a log");
  Orn::PruneEventLogsIn(folder.Path());
  EXPECT_FALSE(Exists(folder / L"Log_19991231_235959_000.txt"));
  EXPECT_EQ(LogNames(folder.Path()).size(), 101u);  // 100 logs and the other file
  // At 100 nothing goes.
  Orn::PruneEventLogsIn(folder.Path());
  EXPECT_TRUE(Exists(folder / L"Log_20000101_000000_000.txt"));
  EXPECT_EQ(LogNames(folder.Path()).size(), 101u);
}

// Deleting a link through Wine deletes its target: a link among the logs is
// never pruned, nor counted.
TEST(EventLogPruning, NeverDeletesWhatALinkPointsAt) {
  OrnTest::LinkTempFolder folder;
  OrnTest::WriteFileBytes(folder / L"letter.txt", "letter");
  MakeLogs(folder.Path(), 100);
  OrnTest::MakeHostSymlink(folder.Path(), L"letter.txt", L"Log_19991231_235959_000.txt");
  Orn::PruneEventLogsIn(folder.Path());
  EXPECT_EQ(OrnTest::ReadFileBytes(folder / L"letter.txt"), "letter");
  EXPECT_TRUE(Exists(folder / L"Log_20000101_000000_000.txt"));
}

// Past MAX_PATH, where Wine 8's own final-path call fails, the logs are
// still told from links: the oldest go, and the link stays uncounted.
TEST(EventLogPruning, KeepsTheNewestHundredInAFolderPastMaxPath) {
  OrnTest::LinkTempFolder folder;
  const String logs = OrnTest::MakeLongFolder(folder.Path(), 300);
  OrnTest::WriteFileBytes(logs + L"letter.txt", "letter");
  MakeLogs(logs, 102);
  OrnTest::MakeHostSymlink(logs, L"letter.txt", L"Log_19991231_235959_000.txt");
  Orn::PruneEventLogsIn(logs);
  const std::vector<String> names = LogNames(L"\\\\?\\" + logs);
  ASSERT_EQ(names.size(), 102u);  // 100 logs, the link and the letter
  EXPECT_EQ(names[0], L"Log_19991231_235959_000.txt");
  EXPECT_EQ(names[1], L"Log_20000101_000000_002.txt");
  EXPECT_EQ(names[100], L"Log_20000101_000000_101.txt");
  EXPECT_EQ(OrnTest::ReadFileBytes(logs + L"letter.txt"), "letter");
}

const std::regex kAssertion("EAssertionFailed: Assertion failure \\(lib\\\\OrnLX\\\\OrnLXUtils, line [0-9]+\\)");

TEST(EventLog, OutsideWineOnlyTheSystemLogIsWritten) {
  OrnTest::TempFolder data;
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChildThroughHost(
      {L"SetDataDir:" + data.Path(), L"LogError:outside wine", L"EventLogDir", L"PruneEventLogs"},
      OrnTest::ChildHost::NotWine);
  EXPECT_EQ(answers.Texts[1], L"done");
  EXPECT_NE(answers.WineMessages.find(L"err:eventlog:ReportEventW L\"outside wine\""), String::npos)
      << Rtl::WideToUtf8(answers.WineMessages);
  EXPECT_FALSE(Exists(data / L"Ornivox"));
  EXPECT_TRUE(std::regex_match(Rtl::WideToUtf8(answers.Texts[2]), kAssertion)) << Rtl::WideToUtf8(answers.Texts[2]);
  EXPECT_TRUE(std::regex_match(Rtl::WideToUtf8(answers.Texts[3]), kAssertion)) << Rtl::WideToUtf8(answers.Texts[3]);
}

TEST(EventLog, UnderWineTheFileComesFirstThenTheSystemLog) {
  OrnTest::TempFolder data;
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChildThroughHost({L"SetDataDir:" + data.Path(), L"EventLogDir", L"LogError:under wine"});
  const String logs = data / L"Ornivox\\OrnTests\\EventLogs\\";
  EXPECT_EQ(answers.Texts[1], logs);
  EXPECT_EQ(answers.Texts[2], L"done");
  const std::vector<String> names = LogNames(logs);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(Rtl::WideToUtf8(names[0]), std::regex("Log_[0-9]{8}_[0-9]{6}_000\\.txt")));
  EXPECT_EQ(Utf16Text(OrnTest::ReadFileBytes(logs + names[0]).substr(2)), L"under wine\r\n");
  EXPECT_NE(answers.WineMessages.find(L"err:eventlog:ReportEventW L\"under wine\""), String::npos)
      << Rtl::WideToUtf8(answers.WineMessages);
}

TEST(EventLog, EveryHundredthFileOfTheProcessPrunes) {
  OrnTest::TempFolder data;
  const String logs = data / L"Ornivox\\OrnTests\\EventLogs\\";
  ::CreateDirectoryW((data / L"Ornivox").c_str(), nullptr);
  ::CreateDirectoryW((data / L"Ornivox\\OrnTests").c_str(), nullptr);
  ::CreateDirectoryW(logs.c_str(), nullptr);
  MakeLogs(logs, 150);
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild(
      {L"SetDataDir:" + data.Path(), L"WriteLogs:98", L"CountLogs", L"WriteLogs:1", L"CountLogs"});
  EXPECT_EQ(answers.Texts, (std::vector<String>{L"done", L"done", L"248", L"done", L"100"}));
  // The 99th file pruned: the newest old log and the 99 new ones remain.
  const std::vector<String> names = LogNames(logs);
  EXPECT_EQ(names.size(), 100u);
  EXPECT_EQ(names.front(), L"Log_20000101_000000_149.txt");
}

TEST(EventLog, ACallInsideTwoActiveCallsDoesNothing) {
  // The data folder's Ornivox is a file: no event-log folder can be made.
  // Each raised error is logged, as the exception report does.
  OrnTest::TempFolder data;
  OrnTest::WriteFileBytes(data / L"Ornivox", "in the way");
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChildThroughHost({L"SetDataDir:" + data.Path(), L"LogErrorReportingRaises:event"});
  const String couldNotCreate =
      L"EOrnGeneralError: Could not create \"" + data / L"Ornivox\\OrnTests\\EventLogs\\\"";
  // The first call and the one inside it raised; the third did nothing, and
  // no call reached the system log.
  EXPECT_EQ(answers.Texts[1], couldNotCreate + L"|" + couldNotCreate + L"|" + couldNotCreate);
  EXPECT_EQ(answers.WineMessages.find(L"ReportEventW"), String::npos) << Rtl::WideToUtf8(answers.WineMessages);
}

}  // namespace
