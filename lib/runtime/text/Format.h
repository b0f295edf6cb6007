// Delphi-compatible Format: "%" [index ":"] ["-"] [width] ["." precision] type,
// with the types d u x X s p f and "%%". Width and precision may be "*".
// Hexadecimal digits are upper case, as the class library writes them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "runtime/Types.h"

namespace Rtl {

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Text, Pointer, Float };

  template <
      typename T,
      std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t>, int> = 0>
  FormatArg(T value) noexcept
      : FKind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), FBits(sizeof(T) > 4 ? 64 : 32) {
    if constexpr (std::is_signed_v<T>)
      FSigned = value;
    else
      FUnsigned = value;
  }
  FormatArg(wchar_t ch) : FKind(Kind::Text), FText(1, ch) {}
  FormatArg(const wchar_t* text) : FKind(Kind::Text), FText(text ? text : L"") {}
  FormatArg(StringView text) : FKind(Kind::Text), FText(text) {}
  FormatArg(const String& text) : FKind(Kind::Text), FText(text) {}
  FormatArg(const void* pointer) noexcept : FKind(Kind::Pointer), FPointer(pointer) {}
  FormatArg(double value) noexcept : FKind(Kind::Float), FFloat(value) {}

  Kind GetKind() const noexcept { return FKind; }
  int Bits() const noexcept { return FBits; }
  std::int64_t AsSigned() const noexcept {
    return FKind == Kind::Signed ? FSigned : static_cast<std::int64_t>(FUnsigned);
  }
  std::uint64_t AsUnsigned() const noexcept {
    return FKind == Kind::Unsigned ? FUnsigned : static_cast<std::uint64_t>(FSigned);
  }
  const String& AsText() const noexcept { return FText; }
  const void* AsPointer() const noexcept { return FPointer; }
  double AsFloat() const noexcept { return FFloat; }

 private:
  Kind FKind;
  int FBits = 32;
  std::int64_t FSigned = 0;
  std::uint64_t FUnsigned = 0;
  String FText;
  const void* FPointer = nullptr;
  double FFloat = 0.0;
};

// Raises EConvertError "Format '%s' invalid or incompatible with argument" for a
// specifier that does not fit its argument, "No argument for format '%s'" when
// the arguments run out.
String Format(StringView format, std::initializer_list<FormatArg> args);
String Format(StringView format, const std::vector<FormatArg>& args);

// Integer to upper-case hexadecimal with at least `digits` digits.
String IntToHex(std::uint64_t value, int digits);

}  // namespace Rtl
