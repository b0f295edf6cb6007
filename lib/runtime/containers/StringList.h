// The class library's string list: an ordered list of texts, each with an
// object reference the list does not own, with an optional sorted mode,
// name/value access, line and delimited text forms, and loading and saving
// in an encoding.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/Stream.h"
#include "runtime/text/Encoding.h"

namespace Rtl {

// Raised with the class library's texts: "List index out of bounds (%d)",
// "List capacity out of bounds (%d)", "String list does not allow duplicates",
// "Operation not allowed on sorted list".
RTL_EXCEPTION_CLASS(EStringListError, Exception);

enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

// An encoding reference that keeps a private copy of any encoding that is
// not one of the shared standard ones.
class TEncodingHolder {
 public:
  TEncodingHolder() = default;
  explicit TEncodingHolder(const TEncoding* encoding) { Store(encoding); }
  TEncodingHolder(const TEncodingHolder&) = delete;
  TEncodingHolder& operator=(const TEncodingHolder&) = delete;

  const TEncoding* Get() const noexcept { return FEncoding; }
  // A standard encoding is kept by reference, another as a copy; null clears.
  void Store(const TEncoding* encoding);

 private:
  const TEncoding* FEncoding = nullptr;
  std::unique_ptr<TEncoding> FOwned;
};

class TStringList {
 public:
  using TNotifyEvent = std::function<void(TStringList& sender)>;

  TStringList();
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;
  virtual ~TStringList();

  // Entries. A bad index raises "List index out of bounds (%d)".
  int Count() const noexcept { return static_cast<int>(FList.size()); }
  int Capacity() const noexcept { return static_cast<int>(FList.capacity()); }
  // Below Count raises "List capacity out of bounds (%d)".
  void SetCapacity(int capacity);
  const String& Strings(int index) const;
  // Not allowed on a sorted list.
  void SetStrings(int index, String text);
  void* Objects(int index) const;
  void SetObjects(int index, void* object);

  // In a sorted list the text goes to its sorted place, and an equal text is
  // skipped (dupIgnore, answering the index of the one present), accepted
  // (dupAccept) or refused (dupError). Answers the index of the entry.
  int Add(String text) { return AddObject(std::move(text), nullptr); }
  int AddObject(String text, void* object);
  // Not allowed on a sorted list; index may equal Count.
  void Insert(int index, String text) { InsertObject(index, std::move(text), nullptr); }
  void InsertObject(int index, String text, void* object);
  void Delete(int index);
  void Clear();

  // Search. Texts compare with the list comparison (CompareStrings).
  int IndexOf(StringView text) const;
  // First entry whose name (its text before the first NameValueSeparator)
  // equals the name; entries without a separator never match.
  virtual int IndexOfName(StringView name) const;
  // Bisection in a sorted list: index is where the text is or would go.
  bool Find(StringView text, int& index) const;
  // The list comparison: the locale's, ignoring case unless CaseSensitive.
  // Sort, Find and the searches all go through it, so a derived list that
  // orders differently stays consistent.
  virtual int CompareStrings(StringView a, StringView b) const;

  // The text after the first separator of the named entry; empty when absent.
  String Values(StringView name) const;
  // Replaces the named entry, adds one when absent; an empty value deletes it.
  void SetValues(StringView name, StringView value);

  bool Sorted() const noexcept { return FSorted; }
  void SetSorted(bool sorted);
  void Sort();
  TDuplicates Duplicates() const noexcept { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) noexcept { FDuplicates = duplicates; }
  bool CaseSensitive() const noexcept { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);

  // Every entry followed by LineBreak, the last one included.
  String Text() const;
  // Clears and splits: with the CR LF line break at CR LF, LF or CR, else at
  // LineBreak only. A NUL character is kept like any other.
  void SetText(StringView text);
  String DelimitedText() const;
  void SetDelimitedText(StringView text);
  // DelimitedText with a comma and the double quotation mark.
  String CommaText() const;
  void SetCommaText(StringView text);
  wchar_t Delimiter() const noexcept { return FDelimiter; }
  void SetDelimiter(wchar_t delimiter) noexcept { FDelimiter = delimiter; }
  wchar_t QuoteChar() const noexcept { return FQuoteChar; }
  void SetQuoteChar(wchar_t quoteChar) noexcept { FQuoteChar = quoteChar; }
  bool StrictDelimiter() const noexcept { return FStrictDelimiter; }
  void SetStrictDelimiter(bool strict) noexcept { FStrictDelimiter = strict; }
  wchar_t NameValueSeparator() const noexcept { return FNameValueSeparator; }
  // A sorted list sorts again, as the order may depend on names.
  void SetNameValueSeparator(wchar_t separator);
  const String& LineBreak() const noexcept { return FLineBreak; }
  void SetLineBreak(String lineBreak) { FLineBreak = std::move(lineBreak); }

  // Nesting brackets: the change events fire only outside them.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const noexcept { return FUpdateCount; }
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

  // The encoding of the last load (or copied by Assign); null until then.
  const TEncoding* Encoding() const noexcept { return FEncoding.Get(); }
  // The system ANSI encoding unless set.
  const TEncoding* DefaultEncoding() const noexcept { return FDefaultEncoding.Get(); }
  void SetDefaultEncoding(const TEncoding* encoding);
  bool WriteBOM() const noexcept { return FWriteBOM; }
  void SetWriteBOM(bool writeBOM) noexcept { FWriteBOM = writeBOM; }

  // Opens the file by the path as given, for reading, others may read.
  void LoadFromFile(const String& fileName) { LoadFromFile(fileName, nullptr); }
  void LoadFromFile(const String& fileName, const TEncoding* encoding);
  void LoadFromStream(TStream& stream) { LoadFromStream(stream, nullptr); }
  // Reads the rest of the stream at once. With an encoding only its preamble
  // is looked for; without one the byte-order marks decide, else DefaultEncoding.
  virtual void LoadFromStream(TStream& stream, const TEncoding* encoding);
  // Saves with Encoding.
  virtual void SaveToFile(const String& fileName);
  // Creates or truncates the file by the path as given, not shared.
  void SaveToFile(const String& fileName, const TEncoding* encoding);
  void SaveToStream(TStream& stream) { SaveToStream(stream, Encoding()); }
  // The preamble (when WriteBOM), then Text; null means DefaultEncoding.
  virtual void SaveToStream(TStream& stream, const TEncoding* encoding);

  // Copies the entries and every setting: encodings, separators, quote
  // character, line break, StrictDelimiter, WriteBOM, Sorted, Duplicates, CaseSensitive.
  void Assign(const TStringList& source);

  // Range-for over the texts.
  class TEnumerator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = String;
    using difference_type = std::ptrdiff_t;
    using pointer = const String*;
    using reference = const String&;

    TEnumerator() noexcept = default;
    TEnumerator(const TStringList* list, int index) noexcept : FList(list), FIndex(index) {}
    const String& operator*() const { return FList->Strings(FIndex); }
    const String* operator->() const { return &FList->Strings(FIndex); }
    TEnumerator& operator++() noexcept {
      ++FIndex;
      return *this;
    }
    TEnumerator operator++(int) noexcept {
      TEnumerator before = *this;
      ++FIndex;
      return before;
    }
    bool operator==(const TEnumerator& other) const noexcept { return FIndex == other.FIndex; }

   private:
    const TStringList* FList = nullptr;
    int FIndex = 0;
  };
  TEnumerator GetEnumerator() const noexcept { return begin(); }
  TEnumerator begin() const noexcept { return TEnumerator(this, 0); }
  TEnumerator end() const noexcept { return TEnumerator(this, Count()); }

 protected:
  // Keeps the encoding as Encoding; null stores DefaultEncoding.
  void StoreEncoding(const TEncoding* encoding);
  void Changing();
  void Changed();
  [[noreturn]] static void ListError(const wchar_t* message, int data);

 private:
  struct TStringItem {
    String FString;
    void* FObject = nullptr;
  };

  void CheckIndex(int index, int limit) const;
  // Sorts a sorted list again under a changed comparison.
  void SortAgain();
  void InsertItem(int index, String text, void* object);
  String JoinDelimited(wchar_t delimiter, wchar_t quoteChar) const;
  void SplitDelimited(StringView text, wchar_t delimiter, wchar_t quoteChar);

  std::vector<TStringItem> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  int FUpdateCount = 0;
  String FLineBreak = L"\r\n";
  wchar_t FDelimiter = L',';
  wchar_t FQuoteChar = L'"';
  wchar_t FNameValueSeparator = L'=';
  bool FStrictDelimiter = false;
  bool FWriteBOM = true;
  TEncodingHolder FEncoding;
  TEncodingHolder FDefaultEncoding;
};

// Holds a list's update bracket for a scope.
class TUpdateBracket {
 public:
  explicit TUpdateBracket(TStringList& list) : FList(list) { FList.BeginUpdate(); }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;
  // The change handlers must not raise when the outermost bracket closes here.
  ~TUpdateBracket() { FList.EndUpdate(); }

 private:
  TStringList& FList;
};

}  // namespace Rtl
