/*
 * Keeps the fixed start order as a table and walks it with one counter, FStarted. StartAll raises
 * the counter unit by unit; StopAll first goes through the started units for their threads, then
 * counts down to 0, after which StartAll would begin again at the first unit.
 */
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
    {L"OrnLXClasses", &OrnLXClasses::Initialize, &OrnLXClasses::Finalize, &OrnLXClasses::StopThreads},
    {L"OrnLXCRC32", &OrnLXCRC32::Initialize, &OrnLXCRC32::Finalize},
    {L"OrnLXUtils", &OrnLXUtils::Initialize, &OrnLXUtils::Finalize},
};

}  // namespace

std::span<const TUnit> ProgramUnits() noexcept { return kProgramUnits; }

void TUnitStarter::StartAll() {
  while (FStarted < FUnits.size()) {
    // Counted before it runs: a start-up that raises half-way is undone by
    // the unit's own shutdown.
    ++FStarted;
    FUnits[FStarted - 1].Initialize();
  }
}

void TUnitStarter::StopAll() noexcept {
  // Walks a copy of FStarted, because the loop below still needs the full count.
  for (std::size_t unit = FStarted; unit > 0; --unit) {
    if (FUnits[unit - 1].StopThreads != nullptr) FUnits[unit - 1].StopThreads();
  }
  while (FStarted > 0) {
    --FStarted;
    FUnits[FStarted].Finalize();
  }
}

}  // namespace Orn
