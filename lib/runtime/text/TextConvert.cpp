/*
 * Converts between code-page bytes and UTF-16 text. Decoding goes through a replaceable function
 * held in gDecoder, while encoding calls the system directly. The functions that return a string
 * measure first and then fill a buffer of that size. Empty input is answered before any conversion
 * call, because a result of 0 from one means failure.
 */
#include "TextConvert.h"

#include <atomic>
#include <limits>

#include "runtime/errors/Exceptions.h"

namespace Rtl {

namespace {

// Atomic, so the decoder can be replaced while other threads convert. It is never null: SetDecoder
// puts DefaultDecoder in place of null.
std::atomic<CodePageDecoder> gDecoder{&DefaultDecoder};

int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) RaiseRangeError();
  return static_cast<int>(size);
}

// A capacity above the int range is as good as the int range: the decoder
// cannot produce more units than that from an int-sized input.
int ClampedCapacity(std::size_t capacity) noexcept {
  return capacity > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                              : static_cast<int>(capacity);
}

}  // namespace

// Has the CodePageDecoder signature and passes everything on unchanged, so a result of 0 has the
// system's meaning and last error.
int DefaultDecoder(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                   int destLength) noexcept {
  return ::MultiByteToWideChar(codePage, flags, source, sourceLength, dest, destLength);
}

CodePageDecoder CurrentDecoder() noexcept { return gDecoder.load(); }
void SetDecoder(CodePageDecoder decoder) noexcept { gDecoder.store(decoder ? decoder : &DefaultDecoder); }

// A null dest asks for the number of units needed, so capacity is then passed as 0. A failure
// comes back as 0 without raising, which leaves the choice to the caller.
int DecodeCodePage(UINT codePage, DWORD flags, const void* data, std::size_t size, wchar_t* dest,
                   std::size_t capacity) {
  if (size == 0) return 0;
  return CurrentDecoder()(codePage, flags, static_cast<const char*>(data), CheckedLength(size), dest,
                          dest ? ClampedCapacity(capacity) : 0);
}

String CodePageToWide(UINT codePage, const void* data, std::size_t size) {
  if (size == 0) return {};
  const int needed = DecodeCodePage(codePage, 0, data, size, nullptr, 0);
  if (needed == 0) RaiseLastOSError();
  String result(static_cast<std::size_t>(needed), L'\0');
  // The second pass reports the units really written, and the string is cut to that count.
  result.resize(CodePageToWideInto(codePage, data, size, result.data(), result.size()));
  return result;
}

String CodePageToWide(UINT codePage, std::string_view bytes) {
  return CodePageToWide(codePage, bytes.data(), bytes.size());
}

// Unlike DecodeCodePage, raises the last OS error when non-empty input gives no units. dest must
// not be null, or the call would only measure.
std::size_t CodePageToWideInto(UINT codePage, const void* data, std::size_t size, wchar_t* dest,
                               std::size_t capacity) {
  if (size == 0) return 0;
  const int written = DecodeCodePage(codePage, 0, data, size, dest, capacity);
  if (written == 0) RaiseLastOSError();
  return static_cast<std::size_t>(written);
}

std::string WideToCodePage(UINT codePage, StringView text) {
  std::string result(WideToCodePageByteCount(codePage, text), '\0');
  // Empty text measures as 0 bytes, and the second call then returns before it touches the buffer.
  result.resize(WideToCodePageInto(codePage, text, result.data(), result.size()));
  return result;
}

std::size_t WideToCodePageByteCount(UINT codePage, StringView text) {
  if (text.empty()) return 0;
  // With no flags and no default character given, characters that the code page lacks are
  // replaced, not reported.
  const int needed =
      ::WideCharToMultiByte(codePage, 0, text.data(), CheckedLength(text.size()), nullptr, 0, nullptr, nullptr);
  if (needed == 0) RaiseLastOSError();
  return static_cast<std::size_t>(needed);
}

// capacity should be at least WideToCodePageByteCount for the same text: too small a buffer raises
// an OS error, and a capacity of 0 makes the system measure without writing.
std::size_t WideToCodePageInto(UINT codePage, StringView text, void* dest, std::size_t capacity) {
  if (text.empty()) return 0;
  const int written = ::WideCharToMultiByte(codePage, 0, text.data(), CheckedLength(text.size()),
                                            static_cast<char*>(dest), CheckedLength(capacity), nullptr, nullptr);
  if (written == 0) RaiseLastOSError();
  return static_cast<std::size_t>(written);
}

}  // namespace Rtl
