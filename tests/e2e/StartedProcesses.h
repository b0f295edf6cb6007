// How many processes the test program and everything it starts have started:
// on first use the test program puts itself into a job object, whose
// accounting counts every process that joins it.
#pragma once

#include "runtime/win32/WinApi.h"

namespace OrnTest {

// Processes started in the job so far, the test program included. Raises
// std::runtime_error when the job cannot be made or read.
DWORD StartedProcessCount();

}  // namespace OrnTest
