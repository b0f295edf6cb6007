/*
 * Loads, saves, compares and searches lists of text lines on top of the runtime's string list.
 * Loading chooses between the line-by-line reader and the base class's load. CompareStrings and
 * IndexOfName belong together: the bisection relies on a sorted list being ordered by name first,
 * so a change to one must be matched in the other.
 */
#include "core/OrnClasses/StringList.h"

#include <limits>

#include "core/OrnClasses/StreamReader.h"
#include "runtime/errors/Exceptions.h"

namespace Orn {

using Rtl::TEncoding;

namespace {

// The code pages whose text the stream reader is known to split correctly.
bool ReaderHandlesCodePage(UINT codePage) noexcept {
  switch (codePage) {
    case 437:
    case 1200:
    case 1201:
    case 1252:
    case 20127:
    case 65000:
    case 65001: return true;
    default: return false;
  }
}

void WriteBytes(Rtl::TStream& stream, const Rtl::Bytes& bytes) {
  // The stream takes an int count, so a larger size is refused before the cast could change it.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) Rtl::RaiseRangeError();
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

TOrnStringList::TOrnStringList(std::span<const String> strings) { AddStrings(strings); }

TOrnStringList::TOrnStringList(std::initializer_list<String> strings) { AddStrings(strings); }

void TOrnStringList::AddStrings(std::span<const String> strings) {
  Rtl::TUpdateBracket bracket(*this);
  for (const String& text : strings) Add(text);
}

std::vector<String> TOrnStringList::ToArray() const { return std::vector<String>(begin(), end()); }

int TOrnStringList::CompareStrings(StringView a, StringView b) const {
  const StringView nameA = NameOf(a);
  const StringView nameB = NameOf(b);
  const int byName = TStringList::CompareStrings(nameA, nameB);
  // Two texts without a separator are their own names, so the name result is final. With "=" as
  // the separator, "a" and "a=1" have equal names and go on to the whole texts.
  if (byName != 0 || (nameA.size() == a.size() && nameB.size() == b.size())) return byName;
  return TStringList::CompareStrings(a, b);
}

int TOrnStringList::IndexOfName(StringView name) const {
  if (!Sorted()) return TStringList::IndexOfName(name);
  // With "=" as the separator and the sorted entries "a", "a=1" and "b=2", a search for "a"
  // bisects to 0; the loop below passes over "a" and answers 1.
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (TStringList::CompareStrings(NameOf(Strings(middle)), name) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // An entry without a separator is a name alone and sorts with the entries of that name.
  for (int index = low; index < Count(); ++index) {
    const StringView entry = Strings(index);
    const StringView entryName = NameOf(entry);
    if (TStringList::CompareStrings(entryName, name) != 0) break;
    if (entryName.size() < entry.size()) return index;
  }
  return -1;
}

void TOrnStringList::LoadFromStream(Rtl::TStream& stream, const TEncoding* encoding) {
  const UINT codePage = encoding ? encoding->CodePage() : ::GetACP();
  // The reader ends lines at LF, CR LF and a lone CR whatever LineBreak says, so a list with
  // another LineBreak takes the base class's load.
  if (LineBreak() == L"\r\n" && ReaderHandlesCodePage(codePage)) {
    // The reader takes the stream in blocks, so the fallback must return here to load the same
    // bytes.
    const std::int64_t position = stream.Position();
    try {
      LoadThroughReader(stream, encoding);
      return;
    } catch (const Rtl::EOSError& e) {
      if (e.ErrorCode() != ERROR_INSUFFICIENT_BUFFER) throw;
    }
    stream.SetPosition(position);
  }
  TStringList::LoadFromStream(stream, encoding);
}

void TOrnStringList::LoadThroughReader(Rtl::TStream& stream, const TEncoding* encoding) {
  TOrnStreamReader reader(&stream, encoding ? encoding : DefaultEncoding(), true, TStreamReader::kDefaultBufferSize);
  {
    Rtl::TUpdateBracket bracket(*this);
    Clear();
    while (!reader.EndOfStream()) Add(reader.ReadLine());
  }
  StoreEncoding(reader.CurrentEncoding());
}

void TOrnStringList::SaveToFile(const String& fileName) {
  SaveToFile(fileName, Encoding() ? Encoding() : TEncoding::Unicode());
}

void TOrnStringList::SaveToStream(Rtl::TStream& stream, const TEncoding* encoding) {
  if (!encoding) encoding = DefaultEncoding();
  if (WriteBOM()) {
    const std::span<const std::uint8_t> preamble = encoding->Preamble();
    WriteBytes(stream, Rtl::Bytes(preamble.begin(), preamble.end()));
  }
  // Encoded once, as every entry is followed by the same bytes.
  const Rtl::Bytes lineBreak = encoding->GetBytes(LineBreak());
  for (const String& text : *this) {
    WriteBytes(stream, encoding->GetBytes(text));
    WriteBytes(stream, lineBreak);
  }
}

}  // namespace Orn
