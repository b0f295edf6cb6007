#include "ProgramUnits.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "OrnLX/OrnLXCRC32.h"
#include "OrnLX/OrnLXUtils.h"
#include "core/OrnSysUtils.h"
#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"
#include "runtime/WinApi.h"

namespace Launcher {

namespace {

// The units that have started, so that shutdown undoes exactly those.
class UnitStack {
 public:
  UnitStack() = default;
  UnitStack(const UnitStack&) = delete;
  UnitStack& operator=(const UnitStack&) = delete;
  ~UnitStack() {
    for (auto it = FFinalizers.rbegin(); it != FFinalizers.rend(); ++it) (*it)();
  }
  void Start(const ProgramUnit& unit) {
    unit.Initialize();
    FFinalizers.push_back(unit.Finalize);
  }

 private:
  std::vector<void (*)() noexcept> FFinalizers;
};

int ReportUnhandled() noexcept {
  try {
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

constexpr ProgramUnit kLibraryUnits[] = {
    {&Orn::OrnSysUtils::Initialize, &Orn::OrnSysUtils::Finalize},
    {&Orn::OrnLXCRC32::Initialize, &Orn::OrnLXCRC32::Finalize},
    {&Orn::OrnLXUtils::Initialize, &Orn::OrnLXUtils::Finalize},
};

}  // namespace

std::span<const ProgramUnit> LibraryUnits() noexcept { return kLibraryUnits; }

Rtl::String StandardErrorClassName(const std::exception& error) {
  // The type's name as the compiler records it is mangled ("St12length_error").
  const char* mangled = typeid(error).name();
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return Rtl::Utf8ToWide(status == 0 && readable ? readable.get() : mangled);
}

void ShowUnhandledError(const Rtl::String& className, const Rtl::String& message) {
  const Rtl::String text = className + L": " + message;
  ::MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

int RunWithUnits(std::span<const ProgramUnit> units, const std::function<void()>& body) {
  int exitCode = 0;
  {
    UnitStack started;
    try {
      for (const ProgramUnit& unit : units) started.Start(unit);
      body();
    } catch (...) {
      exitCode = ReportUnhandled();
    }
  }
  return exitCode;
}

int RunWithUnits(const std::function<void()>& body) { return RunWithUnits(LibraryUnits(), body); }

}  // namespace Launcher
