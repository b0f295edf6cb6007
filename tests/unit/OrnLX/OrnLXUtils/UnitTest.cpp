// The utility unit's shutdown: it deletes what the run left in its temporary
// folders and frees its objects and kept answers. In a child, which starts
// the unit again afterwards for its own shutdown.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Unit.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"
#include "support/TestFolders.h"

namespace {

using Rtl::String;

String Exists(const String& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? L"present" : L"gone";
}

// The state before and after the shutdown, one line each.
ORN_TEST_CHILD(UtilsShutdown) {
  Orn::GetLocalAppDataDir();
  const String file = Orn::MakeTempFileName(L".txt");
  OrnTest::WriteFileBytes(file, "issued");
  const String folder = Orn::GetProcessTempDir() + L"registered";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  OrnTest::WriteFileBytes(folder + L"\\inside.txt", "x");
  Orn::RegisterTempFolder(folder);
  String text;
  const auto state = [&] {
    text += L"file " + Exists(file) + L", folder " + Exists(folder) + L", data folder " +
            (Orn::LocalAppDataDirKnown() ? L"known" : L"unknown") + L", home " +
            (Orn::LastAbsHomePath().empty() ? L"unknown" : L"known") + L", locks " +
            (Orn::OrnLXUtils::RandomLock() && Orn::OrnLXUtils::TempFolderLock() ? L"made" : L"freed") + L"\n";
  };
  state();
  Orn::OrnLXUtils::Finalize();
  state();
  Orn::OrnLXUtils::Initialize();
  OrnTest::WriteChildOutput(text);
  return 0;
}

TEST(UtilsShutdown, DeletesTheRunsTemporariesAndForgetsItsAnswers) {
  EXPECT_TRUE(OrnTest::ChildPrints(L"UtilsShutdown",
                                   "file present, folder present, data folder known, home known, locks made\n"
                                   "file gone, folder gone, data folder unknown, home unknown, locks freed\n"));
}

}  // namespace
