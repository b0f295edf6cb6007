#pragma once

namespace OrnTest {

// How long a test waits for a program, a host command or a file before it
// calls the wait a hang. It is a guard, not a speed limit: a child that
// reports an error reads its debug information first, and a whole Wine
// program started through the host shell takes tens of seconds on a loaded
// two-core machine. Well below ctest's limit for a suite.
inline constexpr unsigned kHangGuardMs = 300000;

}  // namespace OrnTest
