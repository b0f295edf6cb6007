// The cross-platform utility unit: host questions, paths, processes, files.
#pragma once

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Host.h"
#include "OrnLX/OrnLXUtils/NativeDirs.h"
#include "OrnLX/OrnLXUtils/PathConversion.h"
#include "OrnLX/OrnLXUtils/Process.h"
#include "OrnLX/OrnLXUtils/Random.h"
#include "OrnLX/OrnLXUtils/Strings.h"

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnLXUtils
