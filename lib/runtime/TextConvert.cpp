/*
 * Converts between code-page bytes and UTF-16 text with the Windows conversion calls. Decoding
 * goes through a process-wide function pointer that SetDecoder can replace; encoding and the
 * strict check call the system directly and are not affected by it. Empty input is answered early,
 * because the Windows calls treat a zero length as an error. Other failures raise, except in the
 * strict check, which answers false.
 */
#include "TextConvert.h"

#include <atomic>
#include <limits>

#include "Exceptions.h"

namespace Rtl {

namespace {

// Atomic, so a thread that decodes during a SetDecoder call gets either the old or the new
// routine. It is never null, since SetDecoder turns null into the default.
std::atomic<CodePageDecoder> gDecoder{&DefaultDecoder};

int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) RaiseRangeError();
  return static_cast<int>(size);
}

}  // namespace

int DefaultDecoder(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                   int destLength) {
  // The strict flag is masked out even when a caller passes it, so malformed bytes are replaced
  // instead of failing the whole call.
  int result = ::MultiByteToWideChar(codePage, flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS), source,
                                     sourceLength, dest, destLength);
  // For non-empty input 0 means failure, such as an unknown code page or a dest that is too small.
  if (sourceLength > 0 && result == 0) RaiseLastOSError();
  return result;
}

CodePageDecoder CurrentDecoder() noexcept { return gDecoder.load(); }
void SetDecoder(CodePageDecoder decoder) noexcept { gDecoder.store(decoder ? decoder : &DefaultDecoder); }

String CodePageToWide(UINT codePage, const void* data, std::size_t size) {
  if (size == 0) return {};
  const int length = CheckedLength(size);
  const auto* source = static_cast<const char*>(data);
  // Both passes use this one pointer; otherwise a SetDecoder in between could let one routine
  // count and another fill.
  CodePageDecoder decode = CurrentDecoder();
  const int needed = decode(codePage, 0, source, length, nullptr, 0);
  String result(static_cast<std::size_t>(needed), L'\0');
  const int written = decode(codePage, 0, source, length, result.data(), needed);
  result.resize(static_cast<std::size_t>(written));
  return result;
}

String CodePageToWide(UINT codePage, std::string_view bytes) {
  return CodePageToWide(codePage, bytes.data(), bytes.size());
}

std::size_t CodePageToWideInto(UINT codePage, const void* data, std::size_t size, wchar_t* dest,
                               std::size_t capacity) {
  if (size == 0) return 0;
  // A capacity above the int range is as good as the int range: the decoder
  // cannot produce more units than that from an int-sized input.
  const int destLength = capacity > static_cast<std::size_t>(std::numeric_limits<int>::max())
                             ? std::numeric_limits<int>::max()
                             : static_cast<int>(capacity);
  // Unlike the capacity, the input size is not clamped: above the int range CheckedLength raises,
  // since clamping would silently drop bytes.
  return static_cast<std::size_t>(
      CurrentDecoder()(codePage, 0, static_cast<const char*>(data), CheckedLength(size), dest, destLength));
}

std::size_t CodePageCharCount(UINT codePage, const void* data, std::size_t size) {
  if (size == 0) return 0;
  return static_cast<std::size_t>(
      CurrentDecoder()(codePage, 0, static_cast<const char*>(data), CheckedLength(size), nullptr, 0));
}

bool IsWellFormedCodePageText(UINT codePage, const void* data, std::size_t size) noexcept {
  // An oversized input answers false here instead of going through CheckedLength, whose exception
  // would end the process in a noexcept function.
  if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  // These code pages refuse any flag; for them only "decodes to something" can be asked.
  const bool takesFlag = !(codePage == 42 || codePage == CP_UTF7 || (codePage >= 50220 && codePage <= 50229) ||
                           codePage == 52936 || (codePage >= 57002 && codePage <= 57011));
  // Without the flag, true means only that the bytes decode to at least one unit.
  return ::MultiByteToWideChar(codePage, takesFlag ? MB_ERR_INVALID_CHARS : 0, static_cast<const char*>(data),
                               static_cast<int>(size), nullptr, 0) > 0;
}

std::string WideToCodePage(UINT codePage, StringView text) {
  // Converts twice, once to count and once to fill; empty text gives 0 both times and never
  // reaches the system.
  std::string result(WideToCodePageByteCount(codePage, text), '\0');
  result.resize(WideToCodePageInto(codePage, text, result.data(), result.size()));
  return result;
}

std::size_t WideToCodePageByteCount(UINT codePage, StringView text) {
  if (text.empty()) return 0;
  // The last two arguments stay null because UTF-7 and UTF-8 refuse anything else. In other code
  // pages a character without a match becomes the system's default character, and the caller is
  // not told.
  const int needed =
      ::WideCharToMultiByte(codePage, 0, text.data(), CheckedLength(text.size()), nullptr, 0, nullptr, nullptr);
  if (needed == 0) RaiseLastOSError();
  return static_cast<std::size_t>(needed);
}

std::size_t WideToCodePageInto(UINT codePage, StringView text, void* dest, std::size_t capacity) {
  if (text.empty()) return 0;
  const int written = ::WideCharToMultiByte(codePage, 0, text.data(), CheckedLength(text.size()),
                                            static_cast<char*>(dest), CheckedLength(capacity), nullptr, nullptr);
  // Reached also when capacity is below the size needed, so short output is never passed off as
  // complete.
  if (written == 0) RaiseLastOSError();
  return static_cast<std::size_t>(written);
}

}  // namespace Rtl
