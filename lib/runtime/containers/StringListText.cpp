// The string list's text forms: lines joined by the line break, and entries
// joined by a delimiter with quoting.
#include <algorithm>

#include "StringList.h"

namespace Rtl {

namespace {

// NUL does not count as blank; the range is 1 to 32.
bool IsBlank(wchar_t ch) noexcept { return ch >= 1 && ch <= L' '; }

// The text up to its first NUL character.
StringView UpToNul(StringView text) noexcept {
  const std::size_t nul = text.find(L'\0');
  return nul == StringView::npos ? text : text.substr(0, nul);
}

String Quoted(const String& text, wchar_t quoteChar) {
  String result(1, quoteChar);
  for (wchar_t ch : text) {
    result += ch;
    if (ch == quoteChar) result += ch;
  }
  result += quoteChar;
  return result;
}

// The quoted piece at `at` (which holds the quote character): doubled quote
// characters stand for one; an unclosed piece runs to the end. Moves `at`
// past the closing quote.
String ExtractQuoted(StringView text, std::size_t& at, wchar_t quoteChar) {
  String result;
  ++at;
  while (at < text.size()) {
    const wchar_t ch = text[at++];
    if (ch == quoteChar) {
      // A quote followed by another is content: the second is skipped and one is added, so "d""e"
      // in quotes yields d"e. A lone quote ends the piece.
      if (at < text.size() && text[at] == quoteChar) {
        ++at;
      } else {
        break;
      }
    }
    result += ch;
  }
  return result;
}

}  // namespace

// The first pass adds up the exact length, so the second appends without reallocating.
String TStringList::Text() const {
  std::size_t size = 0;
  for (const TStringItem& item : FList) size += item.FString.size() + FLineBreak.size();
  String text;
  text.reserve(size);
  for (const TStringItem& item : FList) {
    text += item.FString;
    text += FLineBreak;
  }
  return text;
}

void TStringList::SetText(StringView text) {
  TUpdateBracket bracket(*this);
  Clear();
  std::size_t at = 0;
  // CR LF counts as one break because the CR is skipped first and then an LF. "a", CR LF, "b", LF,
  // LF, "c" gives "a", "b", an empty entry and "c". A break at the very end adds no empty entry,
  // which matches the final break that Text writes.
  if (FLineBreak == L"\r\n") {
    while (at < text.size()) {
      const std::size_t end = std::min(text.find_first_of(L"\r\n", at), text.size());
      Add(String(text.substr(at, end - at)));
      at = end;
      if (at < text.size() && text[at] == L'\r') ++at;
      if (at < text.size() && text[at] == L'\n') ++at;
    }
  } else {
    while (at < text.size()) {
      // With an empty line break the whole text becomes one entry. A search that finds nothing
      // returns npos, which min turns into the text's end.
      const std::size_t end = FLineBreak.empty() ? text.size() : std::min(text.find(FLineBreak, at), text.size());
      Add(String(text.substr(at, end - at)));
      at = end < text.size() ? end + FLineBreak.size() : end;
    }
  }
}

String TStringList::JoinDelimited(wchar_t delimiter, wchar_t quoteChar) const {
  // A single empty entry is written as two quote characters; otherwise it would look the same as
  // an empty list, which gives an empty string.
  if (Count() == 1 && FList.front().FString.empty()) return String(2, quoteChar);
  String result;
  for (const TStringItem& item : FList) {
    const StringView beforeNul = UpToNul(item.FString);
    // Quotes are added only where splitting would misread the entry. With comma, double quote and
    // StrictDelimiter off, the entries a, b c and d"e become a,"b c","d""e".
    const bool needsQuotes = std::any_of(beforeNul.begin(), beforeNul.end(), [&](wchar_t ch) {
      return ch == quoteChar || ch == delimiter || (!FStrictDelimiter && IsBlank(ch));
    });
    if (&item != &FList.front()) result += delimiter;
    result += needsQuotes ? Quoted(item.FString, quoteChar) : item.FString;
  }
  return result;
}

void TStringList::SplitDelimited(StringView value, wchar_t delimiter, wchar_t quoteChar) {
  TUpdateBracket bracket(*this);
  Clear();
  // The scan below depends on this cut: with StrictDelimiter off, a NUL would stop an unquoted
  // piece yet not be skipped as a blank, so the loop would never advance.
  const StringView text = UpToNul(value);
  std::size_t at = 0;
  auto skipBlanks = [&] {
    if (!FStrictDelimiter)
      while (at < text.size() && IsBlank(text[at])) ++at;
  };
  skipBlanks();
  // Each round takes one entry, then at most one delimiter. With StrictDelimiter off blanks
  // separate entries as well, so "a b,c" gives three. In "a,,b" the second comma is met at the
  // start of a piece and yields an empty entry.
  while (at < text.size()) {
    if (text[at] == quoteChar) {
      Add(ExtractQuoted(text, at, quoteChar));
    } else {
      const std::size_t start = at;
      while (at < text.size() && text[at] != delimiter && (FStrictDelimiter || text[at] > L' ')) ++at;
      Add(String(text.substr(start, at - start)));
    }
    skipBlanks();
    if (at < text.size() && text[at] == delimiter) {
      // A delimiter as the last character ends the loop, so the empty entry after it is added
      // here: "a," gives "a" and an empty one.
      if (at + 1 == text.size()) Add(String());
      ++at;
      skipBlanks();
    }
  }
}

String TStringList::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar); }

void TStringList::SetDelimitedText(StringView text) { SplitDelimited(text, FDelimiter, FQuoteChar); }

String TStringList::CommaText() const { return JoinDelimited(L',', L'"'); }

void TStringList::SetCommaText(StringView text) { SplitDelimited(text, L',', L'"'); }

}  // namespace Rtl
