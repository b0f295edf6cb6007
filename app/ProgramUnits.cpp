#include "ProgramUnits.h"

#include <typeinfo>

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
  void Start(void (*initialize)(), void (*finalize)() noexcept) {
    initialize();
    FFinalizers.push_back(finalize);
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
    UnitStack units;
    try {
      units.Start(&Orn::OrnSysUtils::Initialize, &Orn::OrnSysUtils::Finalize);
      units.Start(&Orn::OrnLXCRC32::Initialize, &Orn::OrnLXCRC32::Finalize);
      units.Start(&Orn::OrnLXUtils::Initialize, &Orn::OrnLXUtils::Finalize);
      body();
    } catch (...) {
      exitCode = ReportUnhandled();
    }
  }
  return exitCode;
}

}  // namespace Launcher
