#include "OrnLX/OrnLXUtils/Random.h"

#include <optional>

#include "OrnLX/OrnLXUtils/Unit.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/system/Random.h"

namespace Orn {

namespace {

constexpr DWORD kRandomLockTimeoutMs = 15000;
// The generator's bound is exclusive: the largest answer is one below it.
constexpr std::uint32_t kRandomRange = 2147483647u;

bool gRandomSeeded = false;

}  // namespace

int ThreadSafeRandom() {
  // Before the unit's start-up and after its shutdown there is no lock to take.
  std::optional<TObjectLock> hold;
  if (Rtl::TMonitor* lock = OrnLXUtils::RandomLock()) hold.emplace(lock, kRandomLockTimeoutMs);
  if (!gRandomSeeded) {
    Rtl::Randomize();
    gRandomSeeded = true;
  }
  return static_cast<int>(Rtl::Random(kRandomRange));
}

}  // namespace Orn
