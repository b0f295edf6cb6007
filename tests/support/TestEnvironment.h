// Environment variables set for a scope (and so for the children started in
// it), then put back as they were.
#pragma once

#include <optional>

#include "runtime/Types.h"

namespace OrnTest {

class ScopedEnvironmentVariable {
 public:
  // nullopt removes the variable for the scope; an empty text sets it empty.
  ScopedEnvironmentVariable(Rtl::String name, const std::optional<Rtl::String>& value);
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
  ~ScopedEnvironmentVariable();

 private:
  Rtl::String FName;
  std::optional<Rtl::String> FPrevious;
};

}  // namespace OrnTest
