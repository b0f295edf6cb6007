// The cross-platform utility unit: host questions, paths, processes, files.
#pragma once

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnLXUtils
