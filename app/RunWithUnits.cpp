/*
 * Runs a body while a list of units is up, by default the program's own, and gives 0 when the body
 * returns or 1 once an escaping exception has been shown.
 */
#include "RunWithUnits.h"

#include <typeinfo>

#include "runtime/errors/Exceptions.h"
#include "runtime/errors/TypeInfo.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"

namespace Launcher {

namespace {

int ReportUnhandled() noexcept {
  try {
    // Valid only while a catch block is active; as the function is noexcept, a throw while
    // building the texts ends the program.
    throw;
  } catch (const Rtl::Exception& e) {
    ShowUnhandledError(e.ClassName(), e.Message());
  } catch (const std::exception& e) {
    ShowUnhandledError(StandardErrorClassName(e), Rtl::Utf8ToWide(e.what()));
  } catch (...) {
    ShowUnhandledError(L"Exception", L"Unknown exception");
  }
  return 1;
}

}  // namespace

// typeid sees the dynamic type through the reference: a std::runtime_error caught as
// std::exception still yields std::runtime_error.
Rtl::String StandardErrorClassName(const std::exception& error) { return Rtl::ReadableTypeName(typeid(error)); }

void ShowUnhandledError(const Rtl::String& className, const Rtl::String& message) {
  const Rtl::String text = className + L": " + message;
  ::MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

int RunWithUnits(std::span<const Orn::TUnit> units, const std::function<void()>& body) {
  int exitCode = 0;
  {
    // The error box shows while the units that started are still up.
    Orn::TUnitStarter started(units);
    try {
      started.StartAll();
      body();
    } catch (...) {
      exitCode = ReportUnhandled();
    }
  }
  return exitCode;
}

int RunWithUnits(const std::function<void()>& body) { return RunWithUnits(Orn::ProgramUnits(), body); }

}  // namespace Launcher
