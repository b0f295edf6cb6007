/*
 * Adjusts the runtime's shared text and loading behaviour while the program starts. The word lists
 * and the short date format are read, completed or repaired, and stored back. Code-page decoding
 * is switched to a lenient converter and later back again, with the former decoder remembered in
 * gPreviousDecoder. That pointer has no lock, so starting and stopping must not overlap.
 */
#include "core/OrnSysUtils/Startup.h"

#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/text/BoolText.h"
#include "runtime/text/Format.h"
#include "runtime/text/FormatSettings.h"
#include "runtime/text/TextConvert.h"

namespace Orn {

namespace {

constexpr LCID kBulgarian = 1026;
constexpr wchar_t kReplacementCharacter = L'\uFFFD';

// The decoder that was in place before start-up.
Rtl::CodePageDecoder gPreviousDecoder = nullptr;

void AppendMissing(std::vector<String>& words, std::initializer_list<const wchar_t*> wanted) {
  for (const wchar_t* word : wanted) {
    bool present = false;
    // Existing words keep their places and new ones go to the end: a list holding only "yes" gains
    // "True" but no second "Yes".
    for (const String& existing : words) present = present || SameTextLocale(existing, word);
    if (!present) words.emplace_back(word);
  }
}

String AnsiName(const char* name) { return name ? Rtl::CodePageToWide(CP_ACP, std::string_view(name)) : String(); }

}  // namespace

void CompleteBoolStrs() {
  std::vector<String> trueWords = Rtl::TrueBoolStrs();
  std::vector<String> falseWords = Rtl::FalseBoolStrs();
  AppendMissing(trueWords, {L"True", L"Yes"});
  AppendMissing(falseWords, {L"False", L"No"});
  Rtl::SetTrueBoolStrs(std::move(trueWords));
  Rtl::SetFalseBoolStrs(std::move(falseWords));
}

int LenientCodePageToWide(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                          int destLength) {
  ::SetLastError(ERROR_SUCCESS);
  const int result = ::MultiByteToWideChar(codePage, flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS), source,
                                           sourceLength, dest, destLength);
  // A source length of zero or below, which includes -1 for null-terminated input, keeps the
  // system's result, even a 0.
  if (sourceLength <= 0 || result != 0) return result;
  const DWORD error = ::GetLastError();
  if (error != ERROR_SUCCESS) Rtl::RaiseLastOSError(error);
  // Nothing, and no error: the bytes hold no whole character (a UTF-7 run
  // cut short, say). They stand for one replacement character.
  if (destLength == 0) return 1;
  *dest = kReplacementCharacter;
  // Matches the 1 given to a size query (destLength 0), so a caller that asks first and converts
  // second gets the length it reserved.
  return 1;
}

void StartLenientDecoding() noexcept {
  // A second start must not record the lenient decoder as the previous one, or stopping would
  // leave it in place.
  if (gPreviousDecoder) return;
  gPreviousDecoder = Rtl::CurrentDecoder();
  Rtl::SetDecoder(&LenientCodePageToWide);
}

void StopLenientDecoding() noexcept {
  if (!gPreviousDecoder) return;
  Rtl::SetDecoder(gPreviousDecoder);
  gPreviousDecoder = nullptr;
}

String RepairedBulgarianShortDateFormat(LCID locale, const String& format) {
  if (locale != kBulgarian) return format;
  String repaired = format;
  // The class library turns the date separator inside the quoted "г." into
  // its placeholder "/".
  if (EndsWithStr(repaired, L" '\u0433/'")) {
    // "d.M.yyyy 'г/'" has 13 characters, so index 11, the slash, becomes the full stop.
    repaired[repaired.size() - 2] = L'.';
  } else if (EndsWithStr(repaired, L" '\u0433'/")) {
    repaired.resize(repaired.size() - 5);
  }
  return repaired;
}

void RepairBulgarianShortDateFormat() {
  String& format = Rtl::FormatSettings().ShortDateFormat;
  format = RepairedBulgarianShortDateFormat(::GetThreadLocale(), format);
}

FARPROC DelayedLoadFailure(unsigned notify, const Rtl::TDelayLoadInfo& info) {
  const String library = AnsiName(info.DllName);
  switch (notify) {
    case Rtl::dliFailLoadLibrary: throw EDelayedLoadLibrary(Rtl::Format(L"Could not load \"%s\".", {library}));
    case Rtl::dliFailGetProcAddress:
      if (info.ImportByName)
        throw EDelayedLoadLibrary(
            Rtl::Format(L"Could not load \"%s\" from \"%s\".", {AnsiName(info.ProcName), library}));
      throw EDelayedLoadLibrary(Rtl::Format(L"Could not load index %d from \"%s\".", {info.Ordinal, library}));
    default: return nullptr;
  }
}

}  // namespace Orn
