// An environment variable of the test process set (or removed) for one
// test; the earlier state comes back afterwards.
#pragma once

#include <optional>

#include "runtime/Types.h"

namespace OrnTest {

// Whether the suite runs in a host profile whose loopback makes no
// connection (ORN_HOST_PROFILE: noloopback, lossyloopback).
bool HostHasNoLoopback();

class ScopedEnvironmentVariable {
 public:
  // A null value removes the variable.
  ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value);
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
  ~ScopedEnvironmentVariable();

 private:
  Rtl::String FName;
  std::optional<Rtl::String> FOldValue;
};

}  // namespace OrnTest
