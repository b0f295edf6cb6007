// The cross-platform classes unit: whole text files read through long paths,
// the generic list with its sorted mode, managed background threads with
// their shutdown, and the progress indicator with its picture.
#pragma once

#include "OrnLX/OrnLXClasses/Flash.h"
#include "OrnLX/OrnLXClasses/List.h"
#include "OrnLX/OrnLXClasses/ManagedThread.h"
#include "OrnLX/OrnLXClasses/Picture.h"
#include "OrnLX/OrnLXClasses/TextFile.h"
#include "OrnLX/OrnLXClasses/Unit.h"
