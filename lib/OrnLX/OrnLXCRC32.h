// The checksum unit: the standard CRC-32 of streams and texts, with a
// self-test at start-up.
#pragma once

#include "OrnLX/OrnLXCRC32/Checksums.h"
#include "OrnLX/OrnLXCRC32/Unit.h"
