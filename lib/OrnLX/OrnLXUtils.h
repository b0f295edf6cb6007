// The cross-platform utility unit: host questions, paths, processes, files.
#pragma once

#include "OrnLX/OrnLXUtilsErrors.h"
#include "OrnLX/OrnLXUtilsHost.h"
#include "OrnLX/OrnLXUtilsRandom.h"
#include "OrnLX/OrnLXUtilsText.h"

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnLXUtils
