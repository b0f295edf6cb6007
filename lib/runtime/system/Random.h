// The runtime's pseudo-random generator: one process-wide seed, not locked.
// Callers on several threads serialise it themselves.
#pragma once

#include <cstdint>

namespace Rtl {

// Seeds the generator from the clock.
void Randomize() noexcept;
// A number from 0 to range - 1 (0 when range is 0); advances the shared seed.
std::uint32_t Random(std::uint32_t range) noexcept;

}  // namespace Rtl
