/*
 * Expands a format string against a list of typed arguments. A Formatter walks the string once,
 * copies literal text, and for each specifier parses a Spec, takes an argument, converts it by its
 * type letter and pads the result. The parsing methods advance one shared position by reference,
 * and FNext is the shared argument cursor, so star widths, star precisions and values use up
 * arguments in the order they are written. Mismatches leave as EConvertError, so no partly built
 * text is returned.
 */
#include "Format.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

#include "runtime/errors/Exceptions.h"

namespace Rtl {

namespace {

// One parsed specifier. A width or precision of -1 means that none was written; each conversion
// picks its own default for that case.
struct Spec {
  bool leftAlign = false;
  int width = -1;
  int precision = -1;
  wchar_t type = 0;
};

// Quotes the whole format string, not just the specifier that failed.
[[noreturn]] void InvalidFormat(StringView format) {
  throw EConvertError(L"Format '" + String(format) + L"' invalid or incompatible with argument");
}

// Fixed notation as the class library writes it: the value's first 18
// significant decimal digits, rounded to the decimals half away from zero
// (the C library rounds an exact half to even). Values from 1e18 on have no
// fraction to round.
String FixedText(double value, int decimals) {
  wchar_t buffer[400];
  // Infinity and NaN print without an exponent, so they must leave here: the digit loop below
  // stops only at an "e".
  if (!std::isfinite(value) || std::fabs(value) >= 1e18) {
    std::swprintf(buffer, std::size(buffer), L"%.*f", decimals, value);
    return buffer;
  }
  constexpr int kDigits = 18;
  // "[-]d.<17 digits>e<exponent>"
  std::swprintf(buffer, std::size(buffer), L"%.*e", kDigits - 1, value);
  const wchar_t* at = buffer;
  const bool negative = *at == L'-';
  if (negative) ++at;
  String digits;
  for (; *at != L'e'; ++at)
    if (*at != L'.') digits += *at;
  // The digits to keep: those before the decimal point and the decimals.
  const int keep = static_cast<int>(std::wcstol(at + 1, nullptr, 10)) + 1 + decimals;
  String kept;
  // Example: 0.125 with 2 decimals has the digits 125000... and exponent -1, so keep is 2, kept is
  // "12", the next digit 5 rounds it to "13", and padding gives 0.13. A negative keep means that
  // even the first digit lies beyond the rounding position, so the result is zero.
  if (keep >= 0) {
    kept = digits.substr(0, static_cast<std::size_t>(std::min(keep, kDigits)));
    kept.resize(static_cast<std::size_t>(keep), L'0');
    // With keep at 18 or more there is no further digit to round by, and the zeros added above
    // stand.
    if (keep < kDigits && digits[static_cast<std::size_t>(keep)] >= L'5') {
      int i = keep - 1;
      while (i >= 0 && kept[static_cast<std::size_t>(i)] == L'9') kept[static_cast<std::size_t>(i--)] = L'0';
      if (i >= 0) {
        ++kept[static_cast<std::size_t>(i)];
      } else {
        // The carry ran through every kept digit, or none was kept. 9.99 with 1 decimal turns "99"
        // into "00" and then "100", written 10.0; 0.06 with 1 decimal keeps nothing and becomes
        // "1", written 0.1.
        kept.insert(0, 1, L'1');
      }
    }
  }
  const auto fraction = static_cast<std::size_t>(decimals);
  // Ensures at least one digit before the decimal point, and makes the subtraction below unable to
  // go under zero.
  if (kept.size() < fraction + 1) kept.insert(0, fraction + 1 - kept.size(), L'0');
  String text = negative ? L"-" : L"";
  text.append(kept, 0, kept.size() - fraction);
  if (fraction > 0) text.append(L".").append(kept, kept.size() - fraction, fraction);
  return text;
}

// Borrows the format and the arguments without copying, so both must outlive Run. FNext is not
// reset, so one object serves one run.
class Formatter {
 public:
  Formatter(StringView format, const FormatArg* args, std::size_t count)
      : FFormat(format), FArgs(args), FCount(count) {}

  String Run() {
    String out;
    std::size_t i = 0;
    while (i < FFormat.size()) {
      wchar_t c = FFormat[i++];
      if (c != L'%') {
        out += c;
        continue;
      }
      if (i < FFormat.size() && FFormat[i] == L'%') {
        out += L'%';
        ++i;
        continue;
      }
      // A "%" at the very end also comes here and is refused by ParseSpec.
      out += FormatOne(i);
    }
    return out;
  }

 private:
  const FormatArg& NextArg() {
    // This is also the bounds check for an explicit index, which ParseSpec stores unchecked.
    if (FNext >= FCount) throw EConvertError(L"No argument for format '" + String(FFormat) + L"'");
    return FArgs[FNext++];
  }

  // Reads a width, precision or index at i and moves i past it; -1 when there is no number. A "*"
  // takes the value from the next argument, ahead of the one to be formatted.
  int ReadNumber(std::size_t& i) {
    if (i < FFormat.size() && FFormat[i] == L'*') {
      ++i;
      const FormatArg& arg = NextArg();
      if (arg.GetKind() != FormatArg::Kind::Signed && arg.GetKind() != FormatArg::Kind::Unsigned)
        InvalidFormat(FFormat);
      return static_cast<int>(arg.AsSigned());
    }
    int value = -1;
    while (i < FFormat.size() && FFormat[i] >= L'0' && FFormat[i] <= L'9') {
      value = (value < 0 ? 0 : value * 10) + (FFormat[i] - L'0');
      // Checking after each digit keeps value small enough that the next multiplication by 10
      // cannot overflow an int.
      if (value > 100000) InvalidFormat(FFormat);
      ++i;
    }
    return value;
  }

  Spec ParseSpec(std::size_t& i) {
    Spec spec;
    // An index is a number followed by ":".
    std::size_t digitsEnd = i;
    while (digitsEnd < FFormat.size() && FFormat[digitsEnd] >= L'0' && FFormat[digitsEnd] <= L'9') ++digitsEnd;
    // Looking ahead tells an index from a width, as both start with digits: "2:" in "%2:5d" is an
    // index, while the 5 in "%5d" is a width.
    if (digitsEnd > i && digitsEnd < FFormat.size() && FFormat[digitsEnd] == L':') {
      const int index = ReadNumber(i);
      ++i;
      // Indexes count from 0, and later specifiers go on from here: "%1:s %s" uses arguments 1 and
      // 2.
      FNext = static_cast<std::size_t>(index);
    }
    if (i < FFormat.size() && FFormat[i] == L'-') {
      spec.leftAlign = true;
      ++i;
    }
    spec.width = ReadNumber(i);
    if (i < FFormat.size() && FFormat[i] == L'.') {
      ++i;
      spec.precision = ReadNumber(i);
      // A "." without digits, or a negative "*" value, counts as precision 0, so -1 is left only
      // when no "." was written.
      if (spec.precision < 0) spec.precision = 0;
    }
    if (i >= FFormat.size()) InvalidFormat(FFormat);
    spec.type = FFormat[i++];
    return spec;
  }

  String FormatOne(std::size_t& i) {
    Spec spec = ParseSpec(i);
    String body;
    switch (spec.type) {
      case L'd':
      case L'D': body = FormatDecimal(NextArg(), spec.precision, /*isUnsigned=*/false); break;
      case L'u':
      case L'U': body = FormatDecimal(NextArg(), spec.precision, /*isUnsigned=*/true); break;
      case L'x':
      case L'X': body = FormatHex(NextArg(), spec.precision); break;
      case L's':
      case L'S': body = FormatText(NextArg(), spec.precision); break;
      case L'p':
      case L'P': body = FormatPointer(NextArg()); break;
      case L'f':
      case L'F': body = FormatFixed(NextArg(), spec.precision); break;
      default: InvalidFormat(FFormat);
    }
    // Width only pads and never cuts. With width 5, "42" gets three spaces in front, or behind it
    // after "-".
    if (spec.width > 0 && body.size() < static_cast<std::size_t>(spec.width)) {
      String pad(static_cast<std::size_t>(spec.width) - body.size(), L' ');
      body = spec.leftAlign ? body + pad : pad + body;
    }
    return body;
  }

  String FormatDecimal(const FormatArg& arg, int precision, bool isUnsigned) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (arg.GetKind() == FormatArg::Kind::Signed) {
      std::int64_t v = arg.AsSigned();
      if (isUnsigned) {
        // A 32-bit value is held sign-extended to 64 bits, so it is narrowed first: -1 gives
        // 4294967295 and not 18446744073709551615.
        magnitude = arg.Bits() == 64 ? static_cast<std::uint64_t>(v) : static_cast<std::uint32_t>(v);
      } else {
        negative = v < 0;
        // Negating as unsigned keeps the lowest 64-bit value defined, whose magnitude does not fit
        // the signed type.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      }
    } else if (arg.GetKind() == FormatArg::Kind::Unsigned) {
      magnitude = arg.AsUnsigned();
    } else {
      InvalidFormat(FFormat);
    }
    String digits = std::to_wstring(magnitude);
    // Precision is a minimum count of digits, without the sign: -5 with precision 3 gives -005.
    if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
      digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), L'0');
    return negative ? L"-" + digits : digits;
  }

  String FormatHex(const FormatArg& arg, int precision) {
    std::uint64_t value = 0;
    if (arg.GetKind() == FormatArg::Kind::Signed) {
      std::int64_t v = arg.AsSigned();
      // Narrowed as in FormatDecimal, so a 32-bit -1 gives eight F digits, not sixteen.
      value = arg.Bits() == 64 ? static_cast<std::uint64_t>(v) : static_cast<std::uint32_t>(v);
    } else if (arg.GetKind() == FormatArg::Kind::Unsigned) {
      value = arg.AsUnsigned();
    } else {
      InvalidFormat(FFormat);
    }
    return IntToHex(value, precision);
  }

  String FormatText(const FormatArg& arg, int precision) {
    if (arg.GetKind() != FormatArg::Kind::Text) InvalidFormat(FFormat);
    const String& text = arg.AsText();
    // For text, precision is a maximum length; -1 leaves the text whole.
    if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
      return text.substr(0, static_cast<std::size_t>(precision));
    return text;
  }

  String FormatPointer(const FormatArg& arg) {
    if (arg.GetKind() != FormatArg::Kind::Pointer) InvalidFormat(FFormat);
    // Zero-padded to the full pointer size: 8 digits in a 32-bit process, 16 in a 64-bit one.
    return IntToHex(reinterpret_cast<std::uintptr_t>(arg.AsPointer()), static_cast<int>(sizeof(void*) * 2));
  }

  String FormatFixed(const FormatArg& arg, int precision) {
    if (arg.GetKind() != FormatArg::Kind::Float) InvalidFormat(FFormat);
    // Two decimals apply when no precision was written.
    return FixedText(arg.AsFloat(), precision < 0 ? 2 : precision);
  }

  StringView FFormat;
  const FormatArg* FArgs;
  std::size_t FCount;
  std::size_t FNext = 0;
};

}  // namespace

String IntToHex(std::uint64_t value, int digits) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  String result;
  // The body runs once before the test, so 0 gives "0" and not an empty text.
  do {
    result.insert(result.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (digits > 0 && result.size() < static_cast<std::size_t>(digits))
    result.insert(0, static_cast<std::size_t>(digits) - result.size(), L'0');
  return result;
}

String Format(StringView format, std::initializer_list<FormatArg> args) {
  return Formatter(format, args.begin(), args.size()).Run();
}

String Format(StringView format, const std::vector<FormatArg>& args) {
  return Formatter(format, args.data(), args.size()).Run();
}

}  // namespace Rtl
