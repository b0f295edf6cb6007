#include "UnitList.h"

#include "OrnLX/OrnLXCRC32/Unit.h"
#include "OrnLX/OrnLXClasses/Unit.h"
#include "OrnLX/OrnLXJCLUtils/Unit.h"
#include "OrnLX/OrnLXUtils/Unit.h"
#include "core/OrnSysUtils/Unit.h"

namespace Orn {

namespace {

constexpr TUnit kProgramUnits[] = {
    {L"OrnSysUtils", &OrnSysUtils::Initialize, &OrnSysUtils::Finalize},
    {L"OrnLXJCLUtils", &OrnLXJCLUtils::Initialize, &OrnLXJCLUtils::Finalize},
    {L"OrnLXClasses", &OrnLXClasses::Initialize, &OrnLXClasses::Finalize},
    {L"OrnLXCRC32", &OrnLXCRC32::Initialize, &OrnLXCRC32::Finalize},
    {L"OrnLXUtils", &OrnLXUtils::Initialize, &OrnLXUtils::Finalize},
};

}  // namespace

std::span<const TUnit> ProgramUnits() noexcept { return kProgramUnits; }

void TUnitStarter::StartAll() {
  while (FStarted < FUnits.size()) {
    FUnits[FStarted].Initialize();
    ++FStarted;
  }
}

void TUnitStarter::StopAll() noexcept {
  while (FStarted > 0) {
    --FStarted;
    FUnits[FStarted].Finalize();
  }
}

}  // namespace Orn
