// The classes unit: the stream readers, the long-path file stream and the
// string list through which the program reads and writes text files.
#pragma once

#include "core/OrnClasses/FileStream.h"
#include "core/OrnClasses/ReadBytes.h"
#include "core/OrnClasses/StreamReader.h"
#include "core/OrnClasses/StringList.h"
