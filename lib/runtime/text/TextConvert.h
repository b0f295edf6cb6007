// The one place where bytes become UTF-16 text and back. Every decoding goes
// through one conversion routine, which the system unit's start-up replaces
// by a lenient one (see CodePageDecoder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

// Code-page bytes to UTF-16, without asking for strictness: malformed input
// becomes replacement characters. Raises EOSError when a non-empty input
// converts to nothing (an unknown code page, for example).
String CodePageToWide(UINT codePage, const void* data, std::size_t size);
String CodePageToWide(UINT codePage, std::string_view bytes);

// Decodes into dest, which holds `capacity` units, and answers the units
// written. Raises as CodePageToWide; a capacity that is too small raises
// EOSError 122 (ERROR_INSUFFICIENT_BUFFER).
std::size_t CodePageToWideInto(UINT codePage, const void* data, std::size_t size, wchar_t* dest,
                               std::size_t capacity);

// Decodes through the conversion routine with the caller's flags
// (MB_ERR_INVALID_CHARS asks for strictness) and answers what it answers:
// the units written, or needed when dest is null, and 0 when the conversion
// fails. The lenient routine raises instead of answering 0.
int DecodeCodePage(UINT codePage, DWORD flags, const void* data, std::size_t size, wchar_t* dest,
                   std::size_t capacity);

// UTF-16 to code-page bytes. Raises EOSError when a non-empty text converts to nothing.
std::string WideToCodePage(UINT codePage, StringView text);
// The number of bytes the text encodes to; raises as WideToCodePage.
std::size_t WideToCodePageByteCount(UINT codePage, StringView text);
// Encodes into dest, which holds `capacity` bytes; answers the bytes written.
std::size_t WideToCodePageInto(UINT codePage, StringView text, void* dest, std::size_t capacity);

inline String Utf8ToWide(std::string_view bytes) { return CodePageToWide(CP_UTF8, bytes); }
inline std::string WideToUtf8(StringView text) { return WideToCodePage(CP_UTF8, text); }

// The conversion routine that every decoding in the process goes through,
// with MultiByteToWideChar's arguments and result. The runtime's own,
// DefaultDecoder, is MultiByteToWideChar as it is: asked for strictness, it
// answers 0 (ERROR_NO_UNICODE_TRANSLATION) for malformed input. The system
// unit's start-up puts a lenient one in its place and its shutdown puts this
// one back.
using CodePageDecoder = int (*)(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                                int destLength);
CodePageDecoder CurrentDecoder() noexcept;
// Null puts DefaultDecoder back.
void SetDecoder(CodePageDecoder decoder) noexcept;
int DefaultDecoder(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                   int destLength) noexcept;

}  // namespace Rtl
