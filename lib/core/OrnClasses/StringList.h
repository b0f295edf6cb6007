// The string list that every subsystem uses for lines, name/value pairs and
// file contents. It loads through the stream reader (byte-order marks are
// always honoured, lines come block by block), saves line by line, saves as
// UTF-16 when no encoding was ever set, and finds a name by bisection when
// the list is sorted: it orders entries by name first, so that the entries
// of one name stand together whatever the locale makes of hyphens, accents
// or case.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "runtime/Types.h"
#include "runtime/containers/StringList.h"

namespace Orn {

using Rtl::String;
using Rtl::StringView;

class TOrnStringList : public Rtl::TStringList {
 public:
  TOrnStringList() = default;
  // An empty list, then the strings added in order.
  explicit TOrnStringList(std::span<const String> strings);
  TOrnStringList(std::initializer_list<String> strings);

  // Adds the strings in order inside one update bracket.
  void AddStrings(std::span<const String> strings);
  void AddStrings(std::initializer_list<String> strings) { AddStrings(std::span(strings.begin(), strings.size())); }
  bool Contains(StringView text) const { return IndexOf(text) != -1; }
  std::vector<String> ToArray() const;

  // Compares the names (the texts before the first NameValueSeparator, the
  // whole texts when they have none) and, when they are equal, the whole texts.
  int CompareStrings(StringView a, StringView b) const override;

  // Sorted: bisection for the first entry whose name is not less than name,
  // then the first entry of that name that has a separator. Unsorted: the
  // linear search. Either way the entry's name equals name, or -1.
  int IndexOfName(StringView name) const override;

  using Rtl::TStringList::LoadFromStream;
  // With the CR LF line break and a code page the reader handles (437, 1200,
  // 1201, 1252, 20127, 65000, 65001; no encoding means the ANSI code page),
  // reads line by line through TOrnStreamReader, which honours any byte-order
  // mark, and stores the encoding it ends with. Should the reader path fail
  // with OS error 122, and otherwise, loads the whole buffer at once.
  // Other errors pass on; the list then holds the lines read so far.
  void LoadFromStream(Rtl::TStream& stream, const Rtl::TEncoding* encoding) override;

  using Rtl::TStringList::SaveToFile;
  // With Encoding when the list has one, else as UTF-16 little-endian.
  void SaveToFile(const String& fileName) override;

  using Rtl::TStringList::SaveToStream;
  // The preamble when WriteBOM, then every entry followed by LineBreak,
  // written entry by entry. No encoding means DefaultEncoding.
  void SaveToStream(Rtl::TStream& stream, const Rtl::TEncoding* encoding) override;

 private:
  StringView NameOf(StringView text) const noexcept { return text.substr(0, text.find(NameValueSeparator())); }
  void LoadThroughReader(Rtl::TStream& stream, const Rtl::TEncoding* encoding);
};

}  // namespace Orn
