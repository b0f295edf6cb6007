// The cross-platform classes unit: whole text files read through long paths.
#pragma once

#include "OrnLX/OrnLXClasses/TextFile.h"
