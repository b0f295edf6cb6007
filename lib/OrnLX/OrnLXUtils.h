// The cross-platform utility unit: host questions, paths, processes, files.
#pragma once

#include "OrnLX/OrnLXUtils/Environment.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/Host.h"
#include "OrnLX/OrnLXUtils/HostShell.h"
#include "OrnLX/OrnLXUtils/MacVersion.h"
#include "OrnLX/OrnLXUtils/NativeDirs.h"
#include "OrnLX/OrnLXUtils/PathConversion.h"
#include "OrnLX/OrnLXUtils/PathHelpers.h"
#include "OrnLX/OrnLXUtils/Process.h"
#include "OrnLX/OrnLXUtils/Random.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/Unit.h"
