// The "please wait" depth when the console line cannot be written: the
// failed wait is not counted, so the next one writes its line again.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/progress/PleaseWait.h"
#include "runtime/threads/Thread.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

// Console lines on, standard output replaced, for the test's scope.
class TConsoleOutput {
 public:
  TConsoleOutput() : FSavedOutput(::GetStdHandle(STD_OUTPUT_HANDLE)) {}
  TConsoleOutput(const TConsoleOutput&) = delete;
  TConsoleOutput& operator=(const TConsoleOutput&) = delete;
  ~TConsoleOutput() { ::SetStdHandle(STD_OUTPUT_HANDLE, FSavedOutput); }

  void Open(const String& path, DWORD access) {
    FOutput.reset(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(FOutput) << ::GetLastError();
    ::SetStdHandle(STD_OUTPUT_HANDLE, FOutput.get());
  }
  void Close() {
    ::SetStdHandle(STD_OUTPUT_HANDLE, FSavedOutput);
    FOutput.reset();
  }

 private:
  HANDLE FSavedOutput;
  Rtl::TScopedIsConsoleForTesting FConsoleLines{true};
  Rtl::UniqueHandle FOutput;
};

TEST(PleaseWait, AFailedConsoleLineLeavesTheDepthAsItWas) {
  ASSERT_EQ(::GetCurrentThreadId(), Rtl::MainThreadID());
  ASSERT_EQ(Orn::PleaseWaitDepth(), 0);
  OrnTest::TempFolder folder;
  const String path = folder / L"output.txt";
  OrnTest::WriteFileBytes(path, "");
  TConsoleOutput console;

  // A standard output open for reading only refuses the line.
  console.Open(path, GENERIC_READ);
  const String failed = OrnTest::RaisedClassAndMessage([] { Orn::BeginPleaseWait(); });
  EXPECT_NE(failed, L"no exception");
  EXPECT_EQ(Orn::PleaseWaitDepth(), 0);

  console.Open(path, GENERIC_WRITE);
  Orn::BeginPleaseWait();
  EXPECT_EQ(Orn::PleaseWaitDepth(), 1);
  Orn::EndPleaseWait();
  console.Close();
  EXPECT_TRUE(OrnTest::ReadFileBytes(path).ends_with("Please Wait...\r\n")) << OrnTest::ReadFileBytes(path);
}

}  // namespace
