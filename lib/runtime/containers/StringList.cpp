// Editing, searching, ordering and name/value access of the string list.
#include "StringList.h"

#include <algorithm>

#include "BinarySearch.h"
#include "runtime/text/Format.h"
#include "runtime/text/LocaleText.h"

namespace Rtl {

// The clone is made before FOwned is replaced, so passing the holder's own current encoding works:
// its source is still alive while being copied. Moving the pointer into FOwned leaves the address
// in FEncoding valid.
void TEncodingHolder::Store(const TEncoding* encoding) {
  std::unique_ptr<TEncoding> copy;
  if (encoding && !TEncoding::IsStandardEncoding(encoding)) copy = encoding->Clone();
  FEncoding = copy ? copy.get() : encoding;
  FOwned = std::move(copy);
}

TStringList::TStringList() : FDefaultEncoding(TEncoding::Default()) {}

TStringList::~TStringList() = default;

void TStringList::ListError(const wchar_t* message, int data) { throw EStringListError(Format(message, {data})); }

void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) ListError(L"List index out of bounds (%d)", index);
}

void TStringList::SetCapacity(int capacity) {
  if (capacity < Count()) ListError(L"List capacity out of bounds (%d)", capacity);
  if (capacity > Capacity()) {
    FList.reserve(static_cast<std::size_t>(capacity));
  } else if (capacity < Capacity()) {
    // Reserving never shrinks a vector, so a lower capacity needs a new one to move the entries
    // into. With 3 entries and a capacity of 8, asking for 5 moves the 3 into a buffer reserved
    // for 5. References obtained from Strings do not survive this.
    std::vector<TStringItem> smaller;
    smaller.reserve(static_cast<std::size_t>(capacity));
    std::move(FList.begin(), FList.end(), std::back_inserter(smaller));
    FList.swap(smaller);
  }
}

const String& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return FList[static_cast<std::size_t>(index)].FString;
}

void TStringList::SetStrings(int index, String text) {
  if (FSorted) ListError(L"Operation not allowed on sorted list", 0);
  CheckIndex(index, Count());
  Changing();
  FList[static_cast<std::size_t>(index)].FString = std::move(text);
  Changed();
}

void* TStringList::Objects(int index) const {
  CheckIndex(index, Count());
  return FList[static_cast<std::size_t>(index)].FObject;
}

void TStringList::SetObjects(int index, void* object) {
  CheckIndex(index, Count());
  Changing();
  FList[static_cast<std::size_t>(index)].FObject = object;
  Changed();
}

// Index starts at Count, so an unsorted list appends. In a sorted list Find overwrites it with the
// place that keeps the order: adding "b" to "a", "c" finds no match and inserts at 1. FDuplicates
// matters only when Find reports a match, so an unsorted list accepts repeats under every setting.
int TStringList::AddObject(String text, void* object) {
  int index = Count();
  if (FSorted && Find(text, index)) {
    switch (FDuplicates) {
      case dupIgnore: return index;
      // ListError does not return, so control cannot fall into the dupAccept case.
      case dupError: ListError(L"String list does not allow duplicates", 0);
      case dupAccept: break;
    }
  }
  InsertItem(index, std::move(text), object);
  return index;
}

void TStringList::InsertObject(int index, String text, void* object) {
  if (FSorted) ListError(L"Operation not allowed on sorted list", 0);
  // The limit is exclusive, so Count + 1 lets an index equal to Count through, which appends.
  CheckIndex(index, Count() + 1);
  InsertItem(index, std::move(text), object);
}

// Shared by the adding and inserting methods. It checks neither index nor order, so callers must
// have settled both.
void TStringList::InsertItem(int index, String text, void* object) {
  Changing();
  FList.insert(FList.begin() + index, TStringItem{std::move(text), object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  Changing();
  FList.erase(FList.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no change events.
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

int TStringList::CompareStrings(StringView a, StringView b) const {
  return FCaseSensitive ? CompareStrLocale(a, b) : CompareTextLocale(a, b);
}

// Bisection relies on the entries being in CompareStrings order; on an unsorted list neither the
// result nor index means anything.
bool TStringList::Find(StringView text, int& index) const {
  return BinarySearch(
      Count(), [&](int at) { return CompareStrings(FList[static_cast<std::size_t>(at)].FString, text); }, index);
}

int TStringList::IndexOf(StringView text) const {
  if (FSorted) {
    int index = 0;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(FList[static_cast<std::size_t>(i)].FString, text) == 0) return i;
  return -1;
}

// Scans from the start even in a sorted list. Only the first separator splits an entry: with '=',
// "k=a=b" has the name "k", and Values answers "a=b".
int TStringList::IndexOfName(StringView name) const {
  for (int i = 0; i < Count(); ++i) {
    const String& text = FList[static_cast<std::size_t>(i)].FString;
    const std::size_t separator = text.find(FNameValueSeparator);
    if (separator != String::npos && CompareStrings(StringView(text).substr(0, separator), name) == 0) return i;
  }
  return -1;
}

String TStringList::Values(StringView name) const {
  const int index = IndexOfName(name);
  if (index < 0) return {};
  const String& text = FList[static_cast<std::size_t>(index)].FString;
  return text.substr(text.find(FNameValueSeparator) + 1);
}

void TStringList::SetValues(StringView name, StringView value) {
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  String entry = String(name) + FNameValueSeparator + String(value);
  if (index < 0) {
    Add(std::move(entry));
  } else if (FSorted) {
    // The new text may belong elsewhere in the order.
    TUpdateBracket bracket(*this);
    // Delete and Add would each notify; inside the bracket the handlers see one change, after the
    // entry has reached its new place.
    Delete(index);
    Add(std::move(entry));
  } else {
    SetStrings(index, std::move(entry));
  }
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  // Must run before FSorted is set, because Sort returns at once on a list already marked sorted.
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::Sort() {
  if (FSorted || Count() < 2) return;
  Changing();
  // A stable sort keeps entries that compare equal, such as "A" and "a" when case is ignored, in
  // their earlier relative order.
  std::stable_sort(FList.begin(), FList.end(), [this](const TStringItem& a, const TStringItem& b) {
    return CompareStrings(a.FString, b.FString) < 0;
  });
  Changed();
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  FCaseSensitive = caseSensitive;
  SortAgain();
}

void TStringList::SetNameValueSeparator(wchar_t separator) {
  if (separator == FNameValueSeparator) return;
  FNameValueSeparator = separator;
  SortAgain();
}

void TStringList::SortAgain() {
  if (!FSorted) return;
  // Dropping the flag first gets past the early returns in both SetSorted and Sort, which would
  // otherwise leave the old order in place.
  FSorted = false;
  SetSorted(true);
}

void TStringList::BeginUpdate() {
  // Notifies before counting up, since Changing is silent while the count is above zero. EndUpdate
  // mirrors this by counting down first.
  if (FUpdateCount == 0) Changing();
  ++FUpdateCount;
}

void TStringList::EndUpdate() {
  --FUpdateCount;
  if (FUpdateCount == 0) Changed();
}

void TStringList::Changing() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(*this);
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(*this);
}

void TStringList::SetDefaultEncoding(const TEncoding* encoding) { FDefaultEncoding.Store(encoding); }

void TStringList::StoreEncoding(const TEncoding* encoding) {
  FEncoding.Store(encoding ? encoding : DefaultEncoding());
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  TUpdateBracket bracket(*this);
  Clear();
  FDefaultEncoding.Store(source.DefaultEncoding());
  // Stored directly, not through StoreEncoding, so a source that has no encoding yet passes on
  // null instead of its default.
  FEncoding.Store(source.Encoding());
  FLineBreak = source.FLineBreak;
  FDelimiter = source.FDelimiter;
  FQuoteChar = source.FQuoteChar;
  FNameValueSeparator = source.FNameValueSeparator;
  FStrictDelimiter = source.FStrictDelimiter;
  FWriteBOM = source.FWriteBOM;
  FSorted = source.FSorted;
  FDuplicates = source.FDuplicates;
  FCaseSensitive = source.FCaseSensitive;
  Changing();
  // Copied whole, as the source's entries already stand in the order its FSorted flag promises.
  // Object pointers are copied too, so both lists refer to the same objects.
  FList = source.FList;
  Changed();
}

}  // namespace Rtl
