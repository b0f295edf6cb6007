/*
 * Turns bytes into UTF-16 text and back for system code pages, UTF-7, UTF-8 and UTF-16 in both
 * byte orders. The base class sizes a buffer from a virtual bound or count, lets the virtual
 * Decode or Encode fill it, then trims it to what was written. Code-page conversion is left to the
 * TextConvert functions, while UTF-16 is copied directly. The shared encodings are function-local
 * statics whose callers do not own them; GetEncoding and Clone hand out owned objects.
 */
#include "Encoding.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Exceptions.h"
#include "TextConvert.h"

namespace Rtl {

namespace {

constexpr std::uint8_t kUtf8Preamble[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint8_t kUnicodePreamble[] = {0xFF, 0xFE};
constexpr std::uint8_t kBigEndianPreamble[] = {0xFE, 0xFF};

// Takes 64 bits so that the callers' products cannot overflow before the clamp: 2147483647 units
// at 3 bytes each come in as 6442450944 and leave as 2147483647.
int SaturatedMaxBytes(std::int64_t count) noexcept {
  return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no encoded
// surrogates, nothing above U+10FFFF, no partial sequence.
bool IsWellFormedUtf8(const std::uint8_t* bytes, std::size_t count) noexcept {
  std::size_t at = 0;
  while (at < count) {
    const std::uint8_t lead = bytes[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2. A stray
    // continuation byte matches no range and is refused below.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // E0 followed by 80..9F would be an overlong form of something below U+0800.
      if (lead == 0xE0) low = 0xA0;
      // ED followed by A0..BF would encode a surrogate, U+D800 to U+DFFF.
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // F0 followed by 80..8F would be an overlong form of something below U+10000; the next line
      // keeps F4 from passing U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length test must come first, since it keeps the read of the second byte inside the
    // input. For E2 82 at the end, 2 bytes are left, 3 are needed, and the answer is false.
    if (count - at < length || bytes[at + 1] < low || bytes[at + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((bytes[at + k] & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

// A code page that the system converts (MultiByteToWideChar and back).
class TMBCSEncoding : public TEncoding {
 public:
  explicit TMBCSEncoding(UINT codePage) noexcept : FCodePage(codePage) {
    CPINFO info{};
    // A code page the system does not know is not refused here; FMaxCharSize then keeps its
    // default of 2, so the page is treated as multi-byte.
    if (::GetCPInfo(codePage, &info) && info.MaxCharSize > 0) FMaxCharSize = static_cast<int>(info.MaxCharSize);
  }

  UINT CodePage() const noexcept override { return FCodePage; }
  std::span<const std::uint8_t> Preamble() const noexcept override { return {}; }

  std::size_t GetCharCount(const void* bytes, std::size_t count) const override {
    return CodePageCharCount(FCodePage, bytes, count);
  }
  bool DecodesWhole(const void* bytes, std::size_t count) const noexcept override {
    return IsWellFormedCodePageText(FCodePage, bytes, count);
  }
  // An answer of 0 offers no cut: in a multi-byte page the last byte may be only part of a
  // character.
  std::size_t DecodeSplitPoint(const void*, std::size_t count) const noexcept override {
    // In a single-byte code page every byte is a character of its own.
    return FMaxCharSize == 1 ? count : 0;
  }
  std::size_t GetByteCount(StringView text) const override { return WideToCodePageByteCount(FCodePage, text); }
  int GetMaxByteCount(int charCount) const noexcept override {
    return SaturatedMaxBytes((static_cast<std::int64_t>(charCount) + 1) * FMaxCharSize);
  }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TMBCSEncoding>(FCodePage); }

 protected:
  // Every UTF-16 unit that the system produces, a replacement included,
  // stands for at least one byte.
  std::size_t MaxCharCount(std::size_t count) const noexcept override { return count; }
  std::size_t Decode(const void* bytes, std::size_t count, wchar_t* dest) const override {
    // The capacity is the same bound by which AppendString has grown the text, so the two must
    // stay in step.
    return CodePageToWideInto(FCodePage, bytes, count, dest, MaxCharCount(count));
  }
  std::size_t Encode(StringView text, std::uint8_t* dest) const override {
    // Encode is given no capacity, so the text is counted again; dest must hold at least
    // GetByteCount(text) bytes, as GetBytes arranges.
    return WideToCodePageInto(FCodePage, text, dest, GetByteCount(text));
  }

 private:
  UINT FCodePage;
  int FMaxCharSize = 2;
};

class TUTF7Encoding : public TMBCSEncoding {
 public:
  TUTF7Encoding() noexcept : TMBCSEncoding(CP_UTF7) {}
  int GetMaxByteCount(int charCount) const noexcept override {
    return SaturatedMaxBytes(static_cast<std::int64_t>(charCount) * 3 + 2);
  }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TUTF7Encoding>(); }
};

class TUTF8Encoding : public TMBCSEncoding {
 public:
  TUTF8Encoding() noexcept : TMBCSEncoding(CP_UTF8) {}

  std::span<const std::uint8_t> Preamble() const noexcept override { return kUtf8Preamble; }

  // Checked here rather than by the system: the reader asks at every block end.
  bool DecodesWhole(const void* bytes, std::size_t count) const noexcept override {
    // Empty input answers false, as IsWellFormedCodePageText does for the other code pages.
    return count > 0 && IsWellFormedUtf8(static_cast<const std::uint8_t*>(bytes), count);
  }

  // The last sequence is held back even when it is complete. For 41 E2 82 the scan stops at E2 and
  // answers 1; for 41 42 it also answers 1, leaving 42 for later.
  std::size_t DecodeSplitPoint(const void* bytes, std::size_t count) const noexcept override {
    // A byte that is not a continuation byte (10xxxxxx) always starts a new
    // sequence, so decoding may be cut in front of it. When the last four
    // bytes are all continuation bytes, every sequence has ended before them.
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    const std::size_t lowest = count > 4 ? count - 4 : 0;
    for (std::size_t at = count; at > lowest; --at)
      if ((data[at - 1] & 0xC0) != 0x80) return at - 1;
    // Fewer than four bytes, all of them continuation bytes, may belong to a sequence that is
    // still open, so no cut is offered.
    return count >= 4 ? count : 0;
  }

  // Counted here rather than by the system: the reader counts every block.
  // A lone surrogate is written as U+FFFD, three bytes.
  std::size_t GetByteCount(StringView text) const override {
    // The total must match what the system writes, because GetBytes sizes its buffer with it and
    // Encode passes it on as the capacity; a count that is too low makes the conversion fail.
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
        // A surrogate pair is one character of four bytes, and the low half is skipped so that it
        // is not counted again. D83D DE00 adds 4, while D83D alone falls through and adds 3.
        total += 4;
        ++i;
      } else {
        total += 3;
      }
    }
    return total;
  }
  int GetMaxByteCount(int charCount) const noexcept override {
    // Three bytes per unit are enough, since a pair takes only four bytes for its two units. The
    // extra unit makes 10 units answer 33.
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
  // One whole unit is enough: 3 bytes answer true, although the third decodes to nothing.
  // Surrogates are not checked for pairing.
  bool DecodesWhole(const void*, std::size_t count) const noexcept override { return count >= 2; }
  std::size_t DecodeSplitPoint(const void*, std::size_t count) const noexcept override {
    // Rounds down to an even count, so 5 bytes may be cut at 4. The cut may fall between the
    // halves of a surrogate pair, which does no harm because units are copied one for one.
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
    // A byte copy is used because the source may lie at an odd address, where reading wchar_t
    // units directly would not be allowed.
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
  // Works on single bytes, so the byte buffer that Encode passes needs no wchar_t alignment.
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

// Decodes straight behind the existing text: grow to the upper bound, decode in place, then shrink
// to the units written. MaxCharCount must therefore never be lower than what Decode can produce.
void TEncoding::AppendString(String& text, const void* bytes, std::size_t count) const {
  if (count == 0) return;
  const std::size_t before = text.size();
  text.resize(before + MaxCharCount(count));
  try {
    text.resize(before + Decode(bytes, count, text.data() + before));
  } catch (...) {
    // Drops the part that was grown, so a decoding that raises leaves the caller's text as it was.
    text.resize(before);
    throw;
  }
}

Bytes TEncoding::GetBytes(StringView text) const {
  Bytes bytes(GetByteCount(text));
  // Empty text skips Encode, since the data pointer of an empty vector may be null.
  if (!bytes.empty()) bytes.resize(Encode(text, bytes.data()));
  return bytes;
}

bool TEncoding::StartsWithPreamble(std::span<const std::uint8_t> bytes) const noexcept {
  const std::span<const std::uint8_t> preamble = Preamble();
  // An encoding without a preamble answers false; otherwise an empty preamble would match any
  // input.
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
  // The ANSI code page is read once, on the first call, and kept for the life of the process.
  static const TMBCSEncoding encoding(::GetACP());
  return &encoding;
}

// Compares addresses, not code pages: a clone of UTF8() or the result of GetEncoding(CP_UTF8) is
// not a standard encoding here.
bool TEncoding::IsStandardEncoding(const TEncoding* encoding) noexcept {
  return encoding != nullptr && (encoding == UTF8() || encoding == Unicode() || encoding == BigEndianUnicode() ||
                                 encoding == UTF7() || encoding == Default());
}

std::unique_ptr<TEncoding> TEncoding::GetEncoding(UINT codePage) {
  switch (codePage) {
    case CP_UTF8:
      return std::make_unique<TUTF8Encoding>();
    case CP_UTF7:
      return std::make_unique<TUTF7Encoding>();
    case 1200:
      return std::make_unique<TUnicodeEncoding>(false);
    case 1201:
      return std::make_unique<TUnicodeEncoding>(true);
    default:
      // Any other number is accepted without a check; an unknown page shows up only when a
      // conversion raises.
      return std::make_unique<TMBCSEncoding>(codePage);
  }
}

std::size_t TEncoding::GetBufferEncoding(std::span<const std::uint8_t> bytes, const TEncoding*& encoding,
                                         const TEncoding* defaultEncoding) {
  // An encoding the caller has already chosen is kept, and only its own preamble is skipped.
  if (encoding) return encoding->StartsWithPreamble(bytes) ? encoding->Preamble().size() : 0;
  // The other standard encodings have no preamble to detect. For EF BB BF 41 the choice is UTF-8
  // and the answer 3, the offset where the text starts.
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
