// The cross-platform utility unit: host questions, paths, processes, files.
#pragma once

#include "OrnLX/OrnLXUtilsAppBundle.h"
#include "OrnLX/OrnLXUtilsDataFolders.h"
#include "OrnLX/OrnLXUtilsErrors.h"
#include "OrnLX/OrnLXUtilsEventLog.h"
#include "OrnLX/OrnLXUtilsFileEnumeration.h"
#include "OrnLX/OrnLXUtilsFileOps.h"
#include "OrnLX/OrnLXUtilsFileSearch.h"
#include "OrnLX/OrnLXUtilsFileTimeStamp.h"
#include "OrnLX/OrnLXUtilsFlashCore.h"
#include "OrnLX/OrnLXUtilsHost.h"
#include "OrnLX/OrnLXUtilsLinks.h"
#include "OrnLX/OrnLXUtilsNativeDirs.h"
#include "OrnLX/OrnLXUtilsPathConversion.h"
#include "OrnLX/OrnLXUtilsPathHelpers.h"
#include "OrnLX/OrnLXUtilsProcess.h"
#include "OrnLX/OrnLXUtilsRandom.h"
#include "OrnLX/OrnLXUtilsStrings.h"
#include "OrnLX/OrnLXUtilsTempCleanup.h"
#include "OrnLX/OrnLXUtilsTempFolders.h"

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
// The shutdown prunes the event logs (under Wine), then deletes the
// temporary files, folders and per-process folders; an error there ends
// those clean-ups (it was reported when raised), and the unit's objects and
// caches are freed all the same.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnLXUtils
