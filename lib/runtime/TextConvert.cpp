#include "TextConvert.h"

#include <atomic>
#include <limits>

#include "Exceptions.h"

namespace Rtl {

namespace {

std::atomic<CodePageDecoder> gDecoder{&DefaultDecoder};

int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) RaiseRangeError();
  return static_cast<int>(size);
}

}  // namespace

int DefaultDecoder(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                   int destLength) {
  int result = ::MultiByteToWideChar(codePage, flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS), source,
                                     sourceLength, dest, destLength);
  if (sourceLength > 0 && result == 0) RaiseLastOSError();
  return result;
}

CodePageDecoder CurrentDecoder() noexcept { return gDecoder.load(); }
void SetDecoder(CodePageDecoder decoder) noexcept { gDecoder.store(decoder ? decoder : &DefaultDecoder); }

String CodePageToWide(UINT codePage, const void* data, std::size_t size) {
  if (size == 0) return {};
  const int length = CheckedLength(size);
  const auto* source = static_cast<const char*>(data);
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

std::string WideToCodePage(UINT codePage, StringView text) {
  if (text.empty()) return {};
  const int length = CheckedLength(text.size());
  const int needed = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed == 0) RaiseLastOSError();
  std::string result(static_cast<std::size_t>(needed), '\0');
  const int written =
      ::WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), needed, nullptr, nullptr);
  if (written == 0) RaiseLastOSError();
  result.resize(static_cast<std::size_t>(written));
  return result;
}

}  // namespace Rtl
