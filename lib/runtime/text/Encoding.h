// Text encodings: a code page, a byte-order mark (preamble), a decoder and an
// encoder. The standard encodings are shared objects that live as long as the
// process and are never freed by their users; any other encoding belongs to
// whoever made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

class TEncoding {
 public:
  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;
  virtual ~TEncoding() = default;

  virtual UINT CodePage() const noexcept = 0;
  // The byte-order mark; empty for encodings that have none.
  virtual std::span<const std::uint8_t> Preamble() const noexcept = 0;

  // Decoding. Malformed bytes become replacement characters once the system
  // unit has made decoding lenient; before that UTF-8 refuses them with
  // EEncodingError "No mapping for the Unicode character exists in the
  // target multi-byte code page", as does any code-page decoding that gives
  // no text. The lenient conversion raises EOSError instead when non-empty
  // input gives no text.
  String GetString(const void* bytes, std::size_t count) const;
  String GetString(std::span<const std::uint8_t> bytes) const { return GetString(bytes.data(), bytes.size()); }
  // Decodes and appends to text.
  void AppendString(String& text, const void* bytes, std::size_t count) const;
  virtual std::size_t GetCharCount(const void* bytes, std::size_t count) const = 0;
  // The last position, at most count, where the bytes may be cut for
  // decoding in parts: decoding the bytes before it, and then the bytes from
  // it on together with whatever follows them, gives the text of decoding
  // all at once, malformed input included. The bytes must start where the
  // encoding's state is fresh (a character's start, outside a UTF-7 run).
  // 0 when no cut is known yet: more bytes are needed, or the encoding
  // cannot tell.
  virtual std::size_t DecodeSplitPoint(const void* bytes, std::size_t count) const noexcept;

  // Encoding.
  Bytes GetBytes(StringView text) const;
  virtual std::size_t GetByteCount(StringView text) const = 0;
  // The largest number of bytes that charCount UTF-16 units may take.
  virtual int GetMaxByteCount(int charCount) const noexcept = 0;

  // A private copy, owned by the caller.
  virtual std::unique_ptr<TEncoding> Clone() const = 0;

  // The shared standard encodings.
  static const TEncoding* UTF8();
  static const TEncoding* Unicode();           // UTF-16 little-endian
  static const TEncoding* BigEndianUnicode();  // UTF-16 big-endian
  static const TEncoding* UTF7();
  static const TEncoding* Default();  // the system ANSI code page (GetACP)
  static bool IsStandardEncoding(const TEncoding* encoding) noexcept;

  // A new encoding for the code page, owned by the caller.
  static std::unique_ptr<TEncoding> GetEncoding(UINT codePage);

  // Finds the encoding of a buffer. With encoding null, the preambles of
  // UTF-8, UTF-16 little-endian and UTF-16 big-endian are tried in that order
  // and defaultEncoding is taken when none matches; otherwise only the given
  // encoding's preamble is looked for. Answers the preamble length found (0 for none).
  static std::size_t GetBufferEncoding(std::span<const std::uint8_t> bytes, const TEncoding*& encoding,
                                       const TEncoding* defaultEncoding);
  // Whether the bytes begin with the encoding's (non-empty) preamble.
  bool StartsWithPreamble(std::span<const std::uint8_t> bytes) const noexcept;

 protected:
  TEncoding() = default;
  // The largest number of UTF-16 units that count bytes decode to.
  virtual std::size_t MaxCharCount(std::size_t count) const noexcept = 0;
  // Decodes into dest, which holds MaxCharCount(count) units; answers the units written.
  virtual std::size_t Decode(const void* bytes, std::size_t count, wchar_t* dest) const = 0;
  // Encodes into dest, which holds GetByteCount(text) bytes; answers the bytes written.
  virtual std::size_t Encode(StringView text, std::uint8_t* dest) const = 0;
};

}  // namespace Rtl
