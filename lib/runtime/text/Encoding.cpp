#include "Encoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "TextConvert.h"
#include "runtime/errors/Exceptions.h"

namespace Rtl {

namespace {

constexpr std::uint8_t kUtf8Preamble[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint8_t kUnicodePreamble[] = {0xFF, 0xFE};
constexpr std::uint8_t kBigEndianPreamble[] = {0xFE, 0xFF};

int SaturatedMaxBytes(std::int64_t count) noexcept {
  return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

// The class library's test of a strict decoding: input that gives no text
// was refused.
std::size_t CheckDecoded(int units, std::size_t count) {
  if (units == 0 && count > 0)
    throw EEncodingError(L"No mapping for the Unicode character exists in the target multi-byte code page");
  return static_cast<std::size_t>(units);
}

// A code page that the system converts (MultiByteToWideChar and back).
class TMBCSEncoding : public TEncoding {
 public:
  // decodeFlags go to every decoding; MB_ERR_INVALID_CHARS asks for strictness.
  explicit TMBCSEncoding(UINT codePage, DWORD decodeFlags = 0) noexcept
      : FCodePage(codePage), FDecodeFlags(decodeFlags) {
    CPINFO info{};
    if (!::GetCPInfo(codePage, &info) || info.MaxCharSize == 0) return;
    FMaxCharSize = static_cast<int>(info.MaxCharSize);
    for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range] != 0; range += 2)
      for (int b = info.LeadByte[range]; b <= info.LeadByte[range + 1]; ++b) FLeadBytes[b] = true;
  }

  UINT CodePage() const noexcept override { return FCodePage; }
  std::span<const std::uint8_t> Preamble() const noexcept override { return {}; }

  std::size_t GetCharCount(const void* bytes, std::size_t count) const override {
    return CheckDecoded(DecodeCodePage(FCodePage, FDecodeFlags, bytes, count, nullptr, 0), count);
  }
  std::size_t DecodeSplitPoint(const void* bytes, std::size_t count) const noexcept override {
    // In a single-byte code page every byte is a character of its own.
    if (FMaxCharSize == 1) return count;
    if (FMaxCharSize != 2) return 0;
    // In a double-byte one a lead byte takes the byte after it, whatever it is.
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    std::size_t at = 0;
    while (at < count && at + (FLeadBytes[data[at]] ? 2 : 1) <= count) at += FLeadBytes[data[at]] ? 2 : 1;
    return at;
  }
  std::size_t GetByteCount(StringView text) const override { return WideToCodePageByteCount(FCodePage, text); }
  int GetMaxByteCount(int charCount) const noexcept override {
    return SaturatedMaxBytes((static_cast<std::int64_t>(charCount) + 1) * FMaxCharSize);
  }
  std::unique_ptr<TEncoding> Clone() const override {
    return std::make_unique<TMBCSEncoding>(FCodePage, FDecodeFlags);
  }

 protected:
  // Every UTF-16 unit that the system produces, a replacement included,
  // stands for at least one byte.
  std::size_t MaxCharCount(std::size_t count) const noexcept override { return count; }
  std::size_t Decode(const void* bytes, std::size_t count, wchar_t* dest) const override {
    return CheckDecoded(DecodeCodePage(FCodePage, FDecodeFlags, bytes, count, dest, MaxCharCount(count)), count);
  }
  std::size_t Encode(StringView text, std::uint8_t* dest) const override {
    return WideToCodePageInto(FCodePage, text, dest, GetByteCount(text));
  }

 private:
  UINT FCodePage;
  DWORD FDecodeFlags;
  int FMaxCharSize = 2;
  std::array<bool, 256> FLeadBytes{};
};

bool IsBase64(std::uint8_t b) noexcept {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '+' || b == '/';
}

class TUTF7Encoding : public TMBCSEncoding {
 public:
  TUTF7Encoding() noexcept : TMBCSEncoding(CP_UTF7) {}

  // UTF-7 keeps state: "+" opens a run of base64 that "-" (taken with it)
  // or any other character ends. A cut is made only outside a run, after a
  // character, and when no bits of an unfinished UTF-16 unit are waiting: a
  // byte above 0x7F ends a run but keeps those bits for the next one.
  std::size_t DecodeSplitPoint(const void* bytes, std::size_t count) const noexcept override {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    std::size_t cut = 0;
    int pendingBits = 0;
    std::size_t at = 0;
    while (at < count) {
      if (data[at] != '+') {
        ++at;
        if (pendingBits == 0) cut = at;
        continue;
      }
      if (at + 1 < count && data[at + 1] == '-') {  // "+-" is a plus sign
        at += 2;
        if (pendingBits == 0) cut = at;
        continue;
      }
      for (++at;; ++at) {
        if (at == count) return cut;  // the run goes on past the bytes given
        const std::uint8_t b = data[at];
        if (IsBase64(b)) {
          pendingBits = (pendingBits + 6) % 16;
        } else {
          if (b == '-') {
            pendingBits = 0;
            cut = ++at;
          } else if (b < 0x80) {
            pendingBits = 0;
          }
          break;
        }
      }
    }
    return cut;
  }
  int GetMaxByteCount(int charCount) const noexcept override {
    return SaturatedMaxBytes(static_cast<std::int64_t>(charCount) * 3 + 2);
  }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TUTF7Encoding>(); }
};

// Bytes that follow a UTF-8 lead byte in a well-formed sequence; 0 for the
// rest (ASCII, continuation bytes and bytes that start nothing).
std::size_t Utf8TrailCount(std::uint8_t lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// Strict, as the class library's UTF-8 is: malformed input is refused
// unless the conversion routine has been made lenient.
class TUTF8Encoding : public TMBCSEncoding {
 public:
  TUTF8Encoding() noexcept : TMBCSEncoding(CP_UTF8, MB_ERR_INVALID_CHARS) {}

  std::span<const std::uint8_t> Preamble() const noexcept override { return kUtf8Preamble; }

  // A cut is safe where no lead byte before it announces bytes beyond it.
  // Decoders differ in what a sequence cut off by the end of the input
  // swallows (Wine's takes every byte up to the end), so the bytes before a
  // cut must never end inside one; anywhere else, malformed or not, every
  // decoder ends a sequence at the first byte that cannot continue it.
  std::size_t DecodeSplitPoint(const void* bytes, std::size_t count) const noexcept override {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t cut = count; cut > 0; --cut) {
      bool safe = true;
      for (std::size_t at = cut > 3 ? cut - 3 : 0; at < cut && safe; ++at)
        safe = at + 1 + Utf8TrailCount(data[at]) <= cut;
      if (safe) return cut;
    }
    return 0;
  }
  // Counted here rather than by the system; a lone surrogate is written as
  // U+FFFD, three bytes.
  std::size_t GetByteCount(StringView text) const override {
    std::size_t total = 0;
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned unit = text[i];
      if (unit < 0x80) {
        total += 1;
      } else if (unit < 0x800) {
        total += 2;
      } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
                 text[i + 1] <= 0xDFFF) {
        total += 4;
        ++i;
      } else {
        total += 3;
      }
    }
    return total;
  }
  int GetMaxByteCount(int charCount) const noexcept override {
    return SaturatedMaxBytes((static_cast<std::int64_t>(charCount) + 1) * 3);
  }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TUTF8Encoding>(); }
};

// UTF-16 in either byte order. A trailing odd byte decodes to nothing.
class TUnicodeEncoding : public TEncoding {
 public:
  explicit TUnicodeEncoding(bool bigEndian) noexcept : FBigEndian(bigEndian) {}

  UINT CodePage() const noexcept override { return FBigEndian ? 1201 : 1200; }
  std::span<const std::uint8_t> Preamble() const noexcept override {
    if (FBigEndian) return kBigEndianPreamble;
    return kUnicodePreamble;
  }
  std::size_t GetCharCount(const void*, std::size_t count) const override { return count / 2; }
  std::size_t DecodeSplitPoint(const void*, std::size_t count) const noexcept override {
    return count & ~static_cast<std::size_t>(1);
  }
  std::size_t GetByteCount(StringView text) const override { return text.size() * 2; }
  int GetMaxByteCount(int charCount) const noexcept override {
    return SaturatedMaxBytes((static_cast<std::int64_t>(charCount) + 1) * 2);
  }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TUnicodeEncoding>(FBigEndian); }

 protected:
  std::size_t MaxCharCount(std::size_t count) const noexcept override { return count / 2; }
  std::size_t Decode(const void* bytes, std::size_t count, wchar_t* dest) const override {
    const std::size_t units = count / 2;
    std::memcpy(dest, bytes, units * 2);
    if (FBigEndian) SwapBytes(dest, units);
    return units;
  }
  std::size_t Encode(StringView text, std::uint8_t* dest) const override {
    std::memcpy(dest, text.data(), text.size() * 2);
    if (FBigEndian) SwapBytes(reinterpret_cast<wchar_t*>(dest), text.size());
    return text.size() * 2;
  }

 private:
  static void SwapBytes(void* units, std::size_t count) noexcept {
    auto* bytes = static_cast<std::uint8_t*>(units);
    for (std::size_t i = 0; i < count; ++i) std::swap(bytes[2 * i], bytes[2 * i + 1]);
  }

  bool FBigEndian;
};

}  // namespace

std::size_t TEncoding::DecodeSplitPoint(const void*, std::size_t) const noexcept { return 0; }

String TEncoding::GetString(const void* bytes, std::size_t count) const {
  String text;
  AppendString(text, bytes, count);
  return text;
}

void TEncoding::AppendString(String& text, const void* bytes, std::size_t count) const {
  if (count == 0) return;
  const std::size_t before = text.size();
  text.resize(before + MaxCharCount(count));
  try {
    text.resize(before + Decode(bytes, count, text.data() + before));
  } catch (...) {
    text.resize(before);
    throw;
  }
}

Bytes TEncoding::GetBytes(StringView text) const {
  Bytes bytes(GetByteCount(text));
  if (!bytes.empty()) bytes.resize(Encode(text, bytes.data()));
  return bytes;
}

bool TEncoding::StartsWithPreamble(std::span<const std::uint8_t> bytes) const noexcept {
  const std::span<const std::uint8_t> preamble = Preamble();
  return !preamble.empty() && bytes.size() >= preamble.size() &&
         std::equal(preamble.begin(), preamble.end(), bytes.begin());
}

const TEncoding* TEncoding::UTF8() {
  static const TUTF8Encoding encoding;
  return &encoding;
}

const TEncoding* TEncoding::Unicode() {
  static const TUnicodeEncoding encoding(false);
  return &encoding;
}

const TEncoding* TEncoding::BigEndianUnicode() {
  static const TUnicodeEncoding encoding(true);
  return &encoding;
}

const TEncoding* TEncoding::UTF7() {
  static const TUTF7Encoding encoding;
  return &encoding;
}

const TEncoding* TEncoding::Default() {
  static const TMBCSEncoding encoding(::GetACP());
  return &encoding;
}

bool TEncoding::IsStandardEncoding(const TEncoding* encoding) noexcept {
  return encoding != nullptr && (encoding == UTF8() || encoding == Unicode() || encoding == BigEndianUnicode() ||
                                 encoding == UTF7() || encoding == Default());
}

std::unique_ptr<TEncoding> TEncoding::GetEncoding(UINT codePage) {
  switch (codePage) {
    case CP_UTF8: return std::make_unique<TUTF8Encoding>();
    case CP_UTF7: return std::make_unique<TUTF7Encoding>();
    case 1200: return std::make_unique<TUnicodeEncoding>(false);
    case 1201: return std::make_unique<TUnicodeEncoding>(true);
    default: return std::make_unique<TMBCSEncoding>(codePage);
  }
}

std::size_t TEncoding::GetBufferEncoding(std::span<const std::uint8_t> bytes, const TEncoding*& encoding,
                                         const TEncoding* defaultEncoding) {
  if (encoding) return encoding->StartsWithPreamble(bytes) ? encoding->Preamble().size() : 0;
  for (const TEncoding* candidate : {UTF8(), Unicode(), BigEndianUnicode()}) {
    if (candidate->StartsWithPreamble(bytes)) {
      encoding = candidate;
      return candidate->Preamble().size();
    }
  }
  encoding = defaultEncoding;
  return 0;
}

}  // namespace Rtl
