// The test programs start the library units as the launcher does, so that the
// tests run under the same process-wide settings.
#include <gtest/gtest.h>

#include <cstdio>

#include "UnitList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/threads/Thread.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestRegistryRedirect.h"

namespace {

// A line before anything can fail: a run that ends without it never reached
// the program. Children stay silent; their parents read their output.
void SayStarted(const wchar_t* programPath) {
  const std::wstring path = programPath;
  const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);  // npos + 1: the whole text
  const std::string line = Rtl::WideToUtf8(name) + ": process " + std::to_string(::GetCurrentProcessId()) +
                           " started, starting the units\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (!OrnTest::SelectsChild(argc, argv)) SayStarted(argv[0]);
  // A console program only so that its output can be read: like the
  // launcher, it writes no progress lines (a child's output is its answer,
  // and a slow host script would show one).
  const Rtl::TScopedIsConsoleForTesting noProgressLines(false);
  int exitCode = 0;
  // A child that the parent prepared a registry for reads it from the start.
  OrnTest::ApplyRegistryRedirect();
  Orn::TUnitStarter units(Orn::ProgramUnits());
  try {
    units.StartAll();
  } catch (const Rtl::Exception& e) {
    // As the launcher's error box would, minus the box: the tests read it.
    const std::string line =
        "the units did not start: " + Rtl::WideToUtf8(Rtl::String(e.ClassName()) + L": " + e.Message());
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    return 1;
  }
  if (!OrnTest::RunSelectedChild(argc, argv, exitCode)) {
    ::testing::InitGoogleTest(&argc, argv);
    exitCode = RUN_ALL_TESTS();
  }
  units.StopAll();
  return exitCode;
}
