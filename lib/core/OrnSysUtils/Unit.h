// Start-up and shutdown of the system unit.
#pragma once

namespace Orn::OrnSysUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnSysUtils
