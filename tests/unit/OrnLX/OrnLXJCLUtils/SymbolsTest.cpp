// Naming code addresses in this process from its debug information: a
// routine of this file with its line, a return address by the call before
// it, and bare addresses where nothing may or can be named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <regex>

#include "OrnLX/OrnLXJCLUtils/Symbols.h"
#include "runtime/Types.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"

namespace {

using Rtl::String;

constexpr int kMarkerLine = __LINE__ + 1;
__attribute__((noinline, noipa)) int NamedMarker(int x) {
  volatile int kept = x;
  return kept + 1;
}

const void* MarkerAddress() { return reinterpret_cast<const void*>(&NamedMarker); }

// "[address]" as the address's hexadecimal digits, upper case, pointer wide.
String Bare(const void* address) {
  wchar_t text[32];
  std::swprintf(text, 32, L"[%0*llX]", static_cast<int>(sizeof(void*) * 2),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

// "[address] SymbolsTest.NamedMarker (Line n, "SymbolsTest.cpp")".
std::wregex NamesTheMarker(const void* address) {
  return std::wregex(
      Rtl::Format(LR"(\[%s\] SymbolsTest\.(\S*::)?NamedMarker(\(.*\))? \(Line %d, "SymbolsTest\.cpp"\))",
                  {Bare(address).substr(1, sizeof(void*) * 2), kMarkerLine}));
}

// Each test ends the DbgHelp session it started, as the process found it.
class CodeAddressText : public ::testing::Test {
 protected:
  void TearDown() override { Orn::ReleaseSymbols(); }
};

TEST_F(CodeAddressText, NamesARoutineOfThisFileWithItsLine) {
  const String text = Orn::CodeAddressText(MarkerAddress(), Orn::TCodeAddressKind::Instruction);
  EXPECT_TRUE(std::regex_match(text, NamesTheMarker(MarkerAddress()))) << Rtl::WideToUtf8(text);
}

// A return address right after a routine's first byte names that routine:
// the call before it is what counts.
TEST_F(CodeAddressText, NamesAReturnAddressByTheInstructionBeforeIt) {
  const void* after = static_cast<const char*>(MarkerAddress()) + 1;
  const String text = Orn::CodeAddressText(after, Orn::TCodeAddressKind::ReturnAddress);
  EXPECT_TRUE(std::regex_match(text, NamesTheMarker(after))) << Rtl::WideToUtf8(text);
}

TEST_F(CodeAddressText, AnAddressInNoModuleIsBare) {
  const void* nowhere = reinterpret_cast<const void*>(std::uintptr_t{0x10});
  EXPECT_EQ(Orn::CodeAddressText(nowhere, Orn::TCodeAddressKind::Instruction), Bare(nowhere));
  EXPECT_EQ(Orn::CodeAddressText(nullptr, Orn::TCodeAddressKind::ReturnAddress), Bare(nullptr));
}

TEST_F(CodeAddressText, NamesNothingWhileAddressesOnlyAreAsked) {
  {
    const Orn::TAddressesOnly addressesOnly;
    EXPECT_EQ(Orn::CodeAddressText(MarkerAddress(), Orn::TCodeAddressKind::Instruction), Bare(MarkerAddress()));
  }
  const String text = Orn::CodeAddressText(MarkerAddress(), Orn::TCodeAddressKind::Instruction);
  EXPECT_TRUE(std::regex_match(text, NamesTheMarker(MarkerAddress()))) << Rtl::WideToUtf8(text);
}

}  // namespace
