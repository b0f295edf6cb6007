/*
 * Runs a body between the start and the shutdown of the program's units, and turns an exception
 * from either the start or the body into an error box and exit code 1.
 */
#include "ProgramUnits.h"

#include <typeinfo>

#include "UnitList.h"
#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"
#include "runtime/WinApi.h"

namespace Launcher {

namespace {

int ReportUnhandled() noexcept {
  try {
    // Rethrows the exception being handled to sort it by type, so call this only from a catch
    // block; with none active, std::terminate ends the program.
    throw;
  } catch (const Rtl::Exception& e) {
    ShowUnhandledError(e.ClassName(), e.Message());
  } catch (const std::exception& e) {
    ShowUnhandledError(Rtl::Utf8ToWide(typeid(e).name()), Rtl::Utf8ToWide(e.what()));
  } catch (...) {
    ShowUnhandledError(L"Exception", L"Unknown exception");
  }
  return 1;
}

}  // namespace

void ShowUnhandledError(const Rtl::String& className, const Rtl::String& message) {
  const Rtl::String text = className + L": " + message;
  ::MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

int RunWithUnits(const std::function<void()>& body) {
  int exitCode = 0;
  {
    // The error box shows while the units that started are still up.
    Orn::TUnitStarter units(Orn::ProgramUnits());
    try {
      units.StartAll();
      body();
    } catch (...) {
      exitCode = ReportUnhandled();
    }
  }
  return exitCode;
}

}  // namespace Launcher
