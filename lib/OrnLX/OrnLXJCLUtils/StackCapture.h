// The raw stack of a raise: the return addresses of the routines that were
// active, newest first, and the local time of the capture.
#pragma once

#include <vector>

#include "runtime/win32/WinApi.h"

namespace Orn {

struct TRawStack {
  std::vector<const void*> Frames;
  SYSTEMTIME Captured{};
};

// Walks the current thread's stack. With fault (a processor fault's
// registers) the walk starts at the faulting routine, whose own address is not
// a frame: the first frame is the return address into its caller. Otherwise
// it starts at the caller of CaptureStack; when raiseAddress is one of the
// return addresses, the frames newer than it (the raising machinery) are
// dropped, so the trace begins in the routine that raised. Never raises
// anything but std::bad_alloc.
TRawStack CaptureStack(const CONTEXT* fault, const void* raiseAddress);

}  // namespace Orn
