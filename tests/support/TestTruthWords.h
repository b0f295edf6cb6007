// The process's truth-word lists, saved while one lives and put back when it
// ends, for a test that changes them.
#pragma once

#include <vector>

#include "runtime/Types.h"
#include "runtime/text/BoolText.h"

namespace OrnTest {

class ScopedTruthWords {
 public:
  ScopedTruthWords() = default;
  ScopedTruthWords(const ScopedTruthWords&) = delete;
  ScopedTruthWords& operator=(const ScopedTruthWords&) = delete;
  ~ScopedTruthWords() {
    Rtl::SetTrueBoolStrs(FTrue);
    Rtl::SetFalseBoolStrs(FFalse);
  }

 private:
  std::vector<Rtl::String> FTrue = Rtl::TrueBoolStrs();
  std::vector<Rtl::String> FFalse = Rtl::FalseBoolStrs();
};

}  // namespace OrnTest
