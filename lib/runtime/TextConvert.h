// The one place where bytes become UTF-16 text and back. Decoding never
// rejects malformed input: the system puts replacement characters in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Types.h"
#include "WinApi.h"

namespace Rtl {

// Code-page bytes to UTF-16. Raises EOSError when a non-empty input converts
// to nothing (an unknown code page, for example).
String CodePageToWide(UINT codePage, const void* data, std::size_t size);
String CodePageToWide(UINT codePage, std::string_view bytes);

// Decodes into dest, which holds `capacity` units, and answers the units
// written. Raises as CodePageToWide; a capacity that is too small raises
// EOSError 122 (ERROR_INSUFFICIENT_BUFFER).
std::size_t CodePageToWideInto(UINT codePage, const void* data, std::size_t size, wchar_t* dest,
                               std::size_t capacity);
// The number of UTF-16 units the bytes decode to. Raises as CodePageToWide.
std::size_t CodePageCharCount(UINT codePage, const void* data, std::size_t size);
// Whether the bytes are whole, well-formed characters of the code page: the
// strict check (MB_ERR_INVALID_CHARS where the code page takes it). Never raises.
bool IsWellFormedCodePageText(UINT codePage, const void* data, std::size_t size) noexcept;

// UTF-16 to code-page bytes. Raises EOSError when a non-empty text converts to nothing.
std::string WideToCodePage(UINT codePage, StringView text);
// The number of bytes the text encodes to; raises as WideToCodePage.
std::size_t WideToCodePageByteCount(UINT codePage, StringView text);
// Encodes into dest, which holds `capacity` bytes; answers the bytes written.
std::size_t WideToCodePageInto(UINT codePage, StringView text, void* dest, std::size_t capacity);

inline String Utf8ToWide(std::string_view bytes) { return CodePageToWide(CP_UTF8, bytes); }
inline std::string WideToUtf8(StringView text) { return WideToCodePage(CP_UTF8, text); }

// The conversion routine that every decoding in the process goes through:
// MultiByteToWideChar without MB_ERR_INVALID_CHARS. The start-up of the system
// unit may point this at a replacement of its own.
using CodePageDecoder = int (*)(UINT codePage, DWORD flags, const char* source, int sourceLength,
                                wchar_t* dest, int destLength);
CodePageDecoder CurrentDecoder() noexcept;
void SetDecoder(CodePageDecoder decoder) noexcept;
int DefaultDecoder(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                   int destLength);

}  // namespace Rtl
