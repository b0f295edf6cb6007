// The runtime's pseudo-random numbers: within the range asked for, spread
// over all of it, and a new sequence after each seeding from the clock.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/system/Random.h"
#include "runtime/win32/WinApi.h"

namespace {

TEST(RuntimeRandom, StaysWithinTheRangeAskedFor) {
  Rtl::Randomize();
  for (const std::uint32_t range : {1u, 2u, 7u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
    for (int draw = 0; draw < 1000; ++draw) ASSERT_LT(Rtl::Random(range), range) << range;
  }
  EXPECT_EQ(Rtl::Random(0), 0u);
}

// Each of ten values about a tenth of the time; the bounds lie six standard
// deviations out.
TEST(RuntimeRandom, SpreadsOverTheWholeRange) {
  Rtl::Randomize();
  std::array<int, 10> seen{};
  for (int draw = 0; draw < 1000; ++draw) ++seen[Rtl::Random(10)];
  for (std::size_t value = 0; value < seen.size(); ++value) {
    EXPECT_GE(seen[value], 40) << value;
    EXPECT_LE(seen[value], 160) << value;
  }
}

// Over the whole range a draw tells the seed, so equal draws mean equal seeds.
TEST(RuntimeRandom, EachSeedingFromTheClockStartsAnotherSequence) {
  const auto draws = [] {
    Rtl::Randomize();
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(Rtl::Random(0xFFFFFFFFu));
    return numbers;
  };
  const std::vector<std::uint32_t> first = draws();
  ::Sleep(20);
  EXPECT_NE(draws(), first);
}

}  // namespace
