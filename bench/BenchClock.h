// The benchmarks' clock: the performance counter in seconds.
#pragma once

#include "runtime/win32/WinApi.h"

namespace Bench {

inline double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER value;
    ::QueryPerformanceFrequency(&value);
    return static_cast<double>(value.QuadPart);
  }();
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

}  // namespace Bench
