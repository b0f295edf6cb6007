// The cross-platform utility unit: host questions, paths, processes, files.
#pragma once

#include "OrnLX/OrnLXUtilsErrors.h"
#include "OrnLX/OrnLXUtilsHost.h"
#include "OrnLX/OrnLXUtilsNativeDirs.h"
#include "OrnLX/OrnLXUtilsPathConversion.h"
#include "OrnLX/OrnLXUtilsProcess.h"
#include "OrnLX/OrnLXUtilsRandom.h"
#include "OrnLX/OrnLXUtilsStrings.h"

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnLXUtils
