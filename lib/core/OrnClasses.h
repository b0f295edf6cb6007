// The classes unit: the stream readers, the long-path file stream and the
// string list through which the program reads and writes text files.
#pragma once

#include "core/OrnClassesFileStream.h"
#include "core/OrnClassesReadBytes.h"
#include "core/OrnClassesStreamReader.h"
#include "core/OrnClassesStringList.h"
