// The cross-platform classes unit: whole text files read through long paths,
// and the generic list with its sorted mode.
#pragma once

#include "OrnLX/OrnLXClasses/List.h"
#include "OrnLX/OrnLXClasses/TextFile.h"
