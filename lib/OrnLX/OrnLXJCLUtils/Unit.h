// Start-up and shutdown of the exception-report unit.
#pragma once

namespace Orn::OrnLXJCLUtils {

// Installs the capture, text and clean-up hooks of the base exception class
// and the runtime's fault hook. Raises nothing.
void Initialize();
// Removes them (capture, text, clean-up, then the fault hook) and ends the
// symbol session.
void Finalize() noexcept;

}  // namespace Orn::OrnLXJCLUtils
