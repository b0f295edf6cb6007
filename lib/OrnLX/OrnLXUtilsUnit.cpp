// Start-up and shutdown of the utility unit.
#include "OrnLX/OrnLXUtils.h"

namespace Orn::OrnLXUtils {

void Initialize() {}

void Finalize() noexcept { FreePathConversionCaches(); }

}  // namespace Orn::OrnLXUtils
