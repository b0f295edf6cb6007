// CRC-32 by folding with the carry-less multiply. Four 16-byte lanes each
// carry a remainder forward by 64 bytes a step; multiplying by x^n mod P keeps
// every lane congruent, modulo the polynomial, to the data it replaced. What is
// left is 16 bytes that the table method finishes with the tail.
//
// The constants are x^n mod P, bit-reflected and shifted left by one, where n
// is the folding distance plus 32 (for a lane's first half) or minus 32 (for
// its second half); the 32 makes up for the product's 32-bit offset.
#include "OrnLX/OrnLXCRC32/Folding.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <wmmintrin.h>
#include <cstring>

#include "OrnLX/OrnLXCRC32/Bytes.h"

namespace Orn::CRC32Methods {

namespace {

#define ORN_FOLDING_TARGET __attribute__((target("pclmul,sse2")))

constexpr long long kFold512First = 0x154442BD4;   // x^544 mod P
constexpr long long kFold512Second = 0x1C6E41596;  // x^480 mod P
constexpr long long kFold128First = 0x1751997D0;   // x^160 mod P
constexpr long long kFold128Second = 0x0CCAA009E;  // x^96 mod P

// Folding needs four lanes to start; shorter blocks go by the table.
constexpr std::size_t kLanesBytes = 64;

ORN_FOLDING_TARGET inline __m128i Load(const std::uint8_t* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

ORN_FOLDING_TARGET inline __m128i Fold(__m128i lane, __m128i constants, __m128i next) {
  const __m128i first = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i second = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(first, second), next);
}

}  // namespace

bool CarrylessMultiplyAvailable() noexcept {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (ecx & bit_PCLMUL) != 0 && (edx & bit_SSE2) != 0;
}

ORN_FOLDING_TARGET std::uint32_t ByFolding(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept {
  if (size < kLanesBytes) return BySlices(crc, data, size);
  const __m128i by512 = _mm_set_epi64x(kFold512Second, kFold512First);
  const __m128i by128 = _mm_set_epi64x(kFold128Second, kFold128First);

  // The register enters as an exclusive or over the first four bytes.
  __m128i lane0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i lane1 = Load(data + 16);
  __m128i lane2 = Load(data + 32);
  __m128i lane3 = Load(data + 48);
  data += kLanesBytes;
  size -= kLanesBytes;
  for (; size >= kLanesBytes; data += kLanesBytes, size -= kLanesBytes) {
    lane0 = Fold(lane0, by512, Load(data));
    lane1 = Fold(lane1, by512, Load(data + 16));
    lane2 = Fold(lane2, by512, Load(data + 32));
    lane3 = Fold(lane3, by512, Load(data + 48));
  }
  __m128i rest = Fold(lane0, by128, lane1);
  rest = Fold(rest, by128, lane2);
  rest = Fold(rest, by128, lane3);
  for (; size >= 16; data += 16, size -= 16) rest = Fold(rest, by128, Load(data));

  std::uint8_t restBytes[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(restBytes), rest);
  return BySlices(BySlices(0, restBytes, sizeof restBytes), data, size);
}

}  // namespace Orn::CRC32Methods
