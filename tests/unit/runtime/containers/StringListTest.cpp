/*
 * Exercises the class library's string list: editing, sorting, lookup by text and by name,
 * conversion to and from one text, change events, copying and storage. Each test builds its own
 * list, sets the options it needs, acts, and compares the entries as a plain vector. The options
 * go in before the text or the entries, because splitting, placing and quoting follow the settings
 * in force at that moment. Refusals are checked by exception type and exact message. Encodings are
 * mostly compared by address, since the standard ones are shared objects.
 */
#include <gtest/gtest.h>

#include "runtime/containers/StringList.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using OrnTest::RaisedMessage;
using Rtl::String;
using Rtl::TEncoding;
using Rtl::TStringList;
using Entries = std::vector<String>;

// Copies the entries out through the list's own iterators, so that a whole list can be compared,
// and printed on failure, in one step.
Entries EntriesOf(const TStringList& list) { return Entries(list.begin(), list.end()); }

// Goes through Add, so sorting and the duplicates mode apply to each entry. On a sorted list the
// entries therefore end up in sort order, not in the order given. Entries already in the list
// stay.
void Fill(TStringList& list, const Entries& entries) {
  for (const String& entry : entries) list.Add(entry);
}

TEST(StringListEditing, AddInsertDeleteAndClear) {
  TStringList list;
  EXPECT_EQ(list.Add(L"one"), 0);
  EXPECT_EQ(list.Add(L"three"), 1);
  list.Insert(1, L"two");
  // Index 3 equals the count at this point, so this insertion appends.
  list.Insert(3, L"four");
  EXPECT_EQ(EntriesOf(list), (Entries{L"one", L"two", L"three", L"four"}));
  list.Delete(0);
  EXPECT_EQ(list.Strings(0), L"two");
  list.SetStrings(0, L"2");
  EXPECT_EQ(EntriesOf(list), (Entries{L"2", L"three", L"four"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// The message carries the refused index or capacity itself. With two entries, 2 is already too
// high for reading, while Insert would still take it and refuses only 3.
TEST(StringListEditing, BadIndexAndCapacityUseTheClassLibraryTexts) {
  TStringList list;
  Fill(list, {L"a", L"b"});
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.Strings(2); }), L"List index out of bounds (2)");
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.Delete(-1); }), L"List index out of bounds (-1)");
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.Insert(3, L"x"); }), L"List index out of bounds (3)");
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.Objects(7); }), L"List index out of bounds (7)");
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.SetCapacity(1); }), L"List capacity out of bounds (1)");
  list.SetCapacity(50);
  EXPECT_GE(list.Capacity(), 50);
  // A capacity equal to the count is the smallest one accepted; shrinking to it from 50 must not
  // lose entries.
  list.SetCapacity(2);
  EXPECT_EQ(EntriesOf(list), (Entries{L"a", L"b"}));
}

TEST(StringListEditing, ObjectsTravelWithTheirTexts) {
  int first = 1, second = 2;
  TStringList list;
  list.AddObject(L"b", &second);
  list.AddObject(L"a", &first);
  // Switching sorting on reorders the entries already present: b, a becomes a, b, and the object
  // pointers must move along with their texts.
  list.SetSorted(true);
  EXPECT_EQ(list.Objects(0), &first);
  EXPECT_EQ(list.Objects(1), &second);
}

// One duplicates mode and the entries expected after "Fig" is added to a sorted list that already
// holds "fig".
struct DuplicatesCase {
  const char* name;
  Rtl::TDuplicates mode;
  Entries expected;
};

void PrintTo(const DuplicatesCase& c, std::ostream* os) { *os << c.name; }

class StringListSorted : public ::testing::TestWithParam<DuplicatesCase> {};

// The list ignores case here, so "Fig" equals "fig". Sorting is on before the list is filled, so
// pear, apple, fig are placed as apple, fig, pear while they are added.
TEST_P(StringListSorted, AddPlacesTextsInOrderAndHandlesEqualOnes) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(GetParam().mode);
  Fill(list, {L"pear", L"apple", L"fig"});
  if (GetParam().mode == Rtl::dupError) {
    EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.Add(L"Fig"); }),
              L"String list does not allow duplicates");
  } else {
    // Both remaining modes answer 1, for different reasons: dupIgnore gives the position of the
    // "fig" already there, while dupAccept inserts "Fig" in front of it. Only the entries compared
    // below tell the two apart.
    EXPECT_EQ(list.Add(L"Fig"), 1);
  }
  EXPECT_EQ(EntriesOf(list), GetParam().expected);
}

// No name generator is passed, so the tests are numbered; the case name shows up only through
// PrintTo.
INSTANTIATE_TEST_SUITE_P(Modes, StringListSorted,
                         ::testing::Values(DuplicatesCase{"Ignore", Rtl::dupIgnore, {L"apple", L"fig", L"pear"}},
                                           DuplicatesCase{
                                               "Accept", Rtl::dupAccept, {L"apple", L"Fig", L"fig", L"pear"}},
                                           DuplicatesCase{"Error", Rtl::dupError, {L"apple", L"fig", L"pear"}}));

// A position chosen by the caller could break the order, so both Insert and SetStrings are
// refused, whatever the text.
TEST(StringListSorting, SortedListRefusesPositionalEdits) {
  TStringList list;
  Fill(list, {L"b", L"a"});
  list.SetSorted(true);
  EXPECT_EQ(EntriesOf(list), (Entries{L"a", L"b"}));
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.Insert(0, L"c"); }),
            L"Operation not allowed on sorted list");
  EXPECT_EQ(RaisedMessage<Rtl::EStringListError>([&] { list.SetStrings(0, L"c"); }),
            L"Operation not allowed on sorted list");
}

TEST(StringListSorting, CaseSensitivityDecidesEqualityAndOrder) {
  TStringList list;
  Fill(list, {L"beta", L"Alpha", L"alpha"});
  // Without case sensitivity both "Alpha" and "alpha" match, and the first of them, at 1, is
  // returned.
  EXPECT_EQ(list.IndexOf(L"ALPHA"), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(L"ALPHA"), -1);
  EXPECT_EQ(list.IndexOf(L"alpha"), 2);
  list.SetSorted(true);
  EXPECT_EQ(list.IndexOf(L"beta"), 2);
  EXPECT_EQ(list.IndexOf(L"gamma"), -1);
  int index = -1;
  // On a miss, Find still sets the index to the place where the text would go: "b" comes after
  // both spellings of alpha and before "beta", hence 2.
  EXPECT_FALSE(list.Find(L"b", index));
  EXPECT_EQ(index, 2);
}

// An empty text is looked up like any other, also when it comes as an empty
// view without characters behind it.
TEST(StringListSearch, EmptyTextIsFoundOrMissedWithoutError) {
  // Sorted and unsorted lists are both covered because the empty text ends up in different places:
  // at 0 when sorted, at 2 when not.
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "unsorted");
    TStringList list;
    list.SetSorted(sorted);
    Fill(list, {L"b", L"a=1"});
    EXPECT_EQ(list.IndexOf(Rtl::StringView()), -1);
    // "b" has no separator and so no name, and the name in "a=1" is "a"; neither counts as an
    // entry with an empty name.
    EXPECT_EQ(list.IndexOfName(Rtl::StringView()), -1);
    EXPECT_EQ(list.Values(Rtl::StringView()), L"");
    Fill(list, {L"", L"=v"});
    const int empty = list.IndexOf(Rtl::StringView());
    // Stops here on a miss, because Strings would raise for -1 and hide the real failure.
    ASSERT_GE(empty, 0);
    EXPECT_EQ(list.Strings(empty), L"");
    // The value comes from "=v", whose name is empty. The entry "" is passed over because it has
    // no separator.
    EXPECT_EQ(list.Values(Rtl::StringView()), L"v");
  }
}

TEST(StringListValues, ReadWriteAndDelete) {
  TStringList list;
  Fill(list, {L"plain", L"Name=first=x", L"other=2"});
  EXPECT_EQ(list.IndexOfName(L"name"), 1);
  EXPECT_EQ(list.IndexOfName(L"plain"), -1);
  // The name ends at the first separator, so later ones belong to the value: "Name=first=x" gives
  // "first=x". Names are matched without regard to case here.
  EXPECT_EQ(list.Values(L"NAME"), L"first=x");
  EXPECT_EQ(list.Values(L"missing"), L"");
  list.SetValues(L"other", L"3");
  list.SetValues(L"new", L"4");
  // Setting an empty value removes the whole entry instead of leaving "Name=" behind. An existing
  // name is otherwise changed in place, and a new one is added at the end.
  list.SetValues(L"name", L"");
  EXPECT_EQ(EntriesOf(list), (Entries{L"plain", L"other=3", L"new=4"}));
}

// SetValues works on a sorted list although SetStrings is refused there. From b:1, d:2 the new c:3
// goes between the two, b:9 replaces b:1, and the empty value removes d.
TEST(StringListValues, SeparatorAndSortedLists) {
  TStringList list;
  list.SetNameValueSeparator(L':');
  list.SetSorted(true);
  Fill(list, {L"b:1", L"d:2"});
  list.SetValues(L"c", L"3");
  list.SetValues(L"b", L"9");
  list.SetValues(L"d", L"");
  EXPECT_EQ(EntriesOf(list), (Entries{L"b:9", L"c:3"}));
  EXPECT_EQ(list.Values(L"c"), L"3");
}

struct TextSplitCase {
  const char* name;
  String lineBreak;
  String text;
  Entries entries;
};

void PrintTo(const TextSplitCase& c, std::ostream* os) { *os << c.name; }

class StringListTextSplit : public ::testing::TestWithParam<TextSplitCase> {};

// The old entry shows that SetText replaces the content instead of adding to it. The line break
// has to be set first, since the split uses it.
TEST_P(StringListTextSplit, SplitsAtLineBreaks) {
  TStringList list;
  Fill(list, {L"old"});
  list.SetLineBreak(GetParam().lineBreak);
  list.SetText(GetParam().text);
  EXPECT_EQ(EntriesOf(list), GetParam().entries);
}

// With CR LF as the line break, a lone CR, a lone LF and the pair each end a line, so "a\n\rb"
// holds two breaks and an empty entry between them. Any other line break is matched exactly, which
// leaves the CR in "a\r". A break at the very end opens no further entry. Texts with NUL
// characters are given with their length, as a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListTextSplit,
    ::testing::Values(
        TextSplitCase{"CrLf", L"\r\n", L"a\r\nb\r\n", {L"a", L"b"}},
        TextSplitCase{"LfAndEmpty", L"\r\n", L"a\n\nb", {L"a", L"", L"b"}},
        TextSplitCase{"LoneCr", L"\r\n", L"a\rb", {L"a", L"b"}},
        TextSplitCase{"LfCrCountsTwice", L"\r\n", L"a\n\rb", {L"a", L"", L"b"}},
        TextSplitCase{"OnlyABreak", L"\r\n", L"\r\n", {L""}}, TextSplitCase{"Empty", L"\r\n", L"", {}},
        TextSplitCase{
            "NulIsAnOrdinaryCharacter", L"\r\n", String(L"a\r\nb\0c\r\nd", 9), {L"a", String(L"b\0c", 3), L"d"}},
        TextSplitCase{"NulWithOtherBreak", L"\n", String(L"\0\n\0", 3), {String(1, L'\0'), String(1, L'\0')}},
        TextSplitCase{"LfBreakKeepsCr", L"\n", L"a\r\nb\n", {L"a\r", L"b"}},
        TextSplitCase{"CustomBreak", L"||", L"a||b|c||", {L"a", L"b|c"}}));

// The last entry gets a line break too, so a text ending without one does not come back unchanged.
// An empty list gives an empty text, while a single empty entry gives one break.
TEST(StringListText, EveryEntryIsFollowedByTheLineBreak) {
  TStringList list;
  EXPECT_EQ(list.Text(), L"");
  Fill(list, {L"a", L"", L"b"});
  EXPECT_EQ(list.Text(), L"a\r\n\r\nb\r\n");
  list.SetLineBreak(L"\n");
  EXPECT_EQ(list.Text(), L"a\n\nb\n");
}

// Serves both directions: the reading tests fill in the entries and expect the text, the writing
// tests set the text and expect the entries.
struct DelimitedCase {
  const char* name;
  wchar_t delimiter;
  wchar_t quoteChar;
  bool strict;
  String text;
  Entries entries;
};

void PrintTo(const DelimitedCase& c, std::ostream* os) { *os << c.name; }

// Returns the list it was given, so that it can be set up inside the call to Fill.
TStringList& Configure(TStringList& list, const DelimitedCase& c) {
  list.SetDelimiter(c.delimiter);
  list.SetQuoteChar(c.quoteChar);
  list.SetStrictDelimiter(c.strict);
  return list;
}

class StringListDelimitedRead : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(StringListDelimitedRead, JoinsAndQuotes) {
  TStringList list;
  Fill(Configure(list, GetParam()), GetParam().entries);
  EXPECT_EQ(list.DelimitedText(), GetParam().text);
}

// An entry is quoted when it holds a blank, a control character, the delimiter or the quote
// character, and quotes inside it are doubled. In strict mode a blank alone needs no quotes. A
// single empty entry is written as a pair of quotes, because an empty text already means no
// entries; two empty ones need only the delimiter between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListDelimitedRead,
    ::testing::Values(DelimitedCase{"Plain", L',', L'"', false, L"a,b", {L"a", L"b"}},
                      DelimitedCase{"Blank", L',', L'"', false, L"\"a b\",c", {L"a b", L"c"}},
                      DelimitedCase{"QuoteDoubled", L',', L'"', false, L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
                      DelimitedCase{"Delimiter", L',', L'"', false, L"\"a,b\"", {L"a,b"}},
                      DelimitedCase{"ControlCharacter", L',', L'"', false, L"\"a\tb\"", {L"a\tb"}},
                      DelimitedCase{"OneEmpty", L',', L'"', false, L"\"\"", {L""}},
                      DelimitedCase{"TwoEmpty", L',', L'"', false, L",", {L"", L""}},
                      DelimitedCase{"None", L',', L'"', false, L"", {}},
                      DelimitedCase{"StrictKeepsBlanks", L';', L'\'', true, L"a b;'c;d'", {L"a b", L"c;d"}},
                      DelimitedCase{"OtherQuote", L';', L'\'', false, L"'it''s';x", {L"it's", L"x"}}));

class StringListDelimitedWrite : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(StringListDelimitedWrite, SplitsAndUnquotes) {
  TStringList list;
  Fill(Configure(list, GetParam()), {L"old"});
  list.SetDelimitedText(GetParam().text);
  EXPECT_EQ(EntriesOf(list), GetParam().entries);
}

// Outside strict mode blanks separate entries too, and those around a delimiter are dropped: "  a
// , b  " gives a and b. In strict mode they stay part of the entry. A delimiter at the start or
// end stands next to an empty entry, so "a," gives two. A quote that is never closed takes in the
// rest of the text, delimiters included.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListDelimitedWrite,
    ::testing::Values(DelimitedCase{"Plain", L',', L'"', false, L"a,b,c", {L"a", L"b", L"c"}},
                      DelimitedCase{"BlanksSplit", L',', L'"', false, L"a b", {L"a", L"b"}},
                      DelimitedCase{"BlanksSkipped", L',', L'"', false, L"  a , b  ", {L"a", L"b"}},
                      DelimitedCase{"Quoted", L',', L'"', false, L"\"a b\",c", {L"a b", L"c"}},
                      DelimitedCase{"DoubledQuote", L',', L'"', false, L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
                      DelimitedCase{"TrailingDelimiter", L',', L'"', false, L"a,", {L"a", L""}},
                      DelimitedCase{"LeadingDelimiter", L',', L'"', false, L",a", {L"", L"a"}},
                      DelimitedCase{"EmptyBetween", L',', L'"', false, L"a,,b", {L"a", L"", L"b"}},
                      DelimitedCase{"EmptyQuoted", L',', L'"', false, L"\"\"", {L""}},
                      DelimitedCase{"Nothing", L',', L'"', false, L"", {}},
                      DelimitedCase{"Unclosed", L',', L'"', false, L"\"a,b", {L"a,b"}},
                      DelimitedCase{"StrictKeepsBlanks", L';', L'"', true, L" a b ; c", {L" a b ", L" c"}}));

// The comma form neither uses nor changes the list's own delimiter and quote character: the same
// entries read as "x y",z through CommaText and as 'x y';z through DelimitedText.
TEST(StringListDelimited, CommaTextUsesCommaAndDoubleQuoteForTheCall) {
  TStringList list;
  list.SetDelimiter(L';');
  list.SetQuoteChar(L'\'');
  list.SetCommaText(L"\"x y\",z");
  EXPECT_EQ(EntriesOf(list), (Entries{L"x y", L"z"}));
  EXPECT_EQ(list.CommaText(), L"\"x y\",z");
  EXPECT_EQ(list.DelimitedText(), L"'x y';z");
  EXPECT_EQ(list.Delimiter(), L';');
  EXPECT_EQ(list.QuoteChar(), L'\'');
}

TEST(StringListUpdates, ChangeEventsFireOnlyOutsideTheBrackets) {
  TStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TStringList&) { ++changing; };
  list.OnChange = [&](TStringList&) { ++changed; };
  list.Add(L"a");
  EXPECT_EQ(changed, 1);
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(L"b");
  list.SetText(L"c\r\nd");
  // Closes only the inner bracket; the count is still 1, so no change is reported yet.
  list.EndUpdate();
  EXPECT_EQ(changed, 1);
  list.EndUpdate();
  EXPECT_EQ(changed, 2);
  // One for the Add before the brackets and one for the outer bracket as a whole, however many
  // edits lie inside it.
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(StringListAssign, CopiesEntriesAndSettings) {
  TStringList source;
  Rtl::TMemoryStream stream;
  // UTF-16 little-endian mark followed by "b=1". The literal is split so that the b does not
  // extend the hex escape before it and the 1 does not join the octal one. The length is explicit
  // because of the zero bytes.
  stream.WriteBuffer(
      "\xFF\xFE"
      "b\0=\0"
      "1\0",
      8);
  // Loading starts at the current position, which writing has left at the end.
  stream.SetPosition(0);
  source.LoadFromStream(stream);  // its encoding becomes UTF-16 little-endian
  source.Add(L"a=2");
  source.SetSorted(true);
  source.SetDuplicates(Rtl::dupError);
  source.SetCaseSensitive(true);
  source.SetLineBreak(L"\n");
  source.SetDelimiter(L';');
  source.SetQuoteChar(L'\'');
  source.SetNameValueSeparator(L':');
  source.SetStrictDelimiter(true);
  source.SetWriteBOM(false);
  // An encoding object owned by this test, not one of the shared ones, so that the copy in the
  // target can be told apart by its address.
  const std::unique_ptr<TEncoding> private8 = TEncoding::GetEncoding(65001);
  source.SetDefaultEncoding(private8.get());

  TStringList target;
  target.Add(L"gone");
  target.Assign(source);
  EXPECT_EQ(EntriesOf(target), (Entries{L"a=2", L"b=1"}));
  EXPECT_TRUE(target.Sorted());
  EXPECT_EQ(target.Duplicates(), Rtl::dupError);
  EXPECT_TRUE(target.CaseSensitive());
  EXPECT_EQ(target.LineBreak(), L"\n");
  EXPECT_EQ(target.Delimiter(), L';');
  EXPECT_EQ(target.QuoteChar(), L'\'');
  EXPECT_EQ(target.NameValueSeparator(), L':');
  EXPECT_TRUE(target.StrictDelimiter());
  EXPECT_FALSE(target.WriteBOM());
  // The shared encoding is passed on as the same object, whereas the private default encoding must
  // be a different object with the same code page.
  EXPECT_EQ(target.Encoding(), TEncoding::Unicode());
  ASSERT_NE(target.DefaultEncoding(), nullptr);
  EXPECT_NE(target.DefaultEncoding(), private8.get()) << "a private copy";
  EXPECT_EQ(target.DefaultEncoding()->CodePage(), 65001u);
}

TEST(StringListAssign, ListWithoutEncodingLeavesNone) {
  TStringList source, target;
  source.Add(L"x");
  target.Assign(source);
  // The source was never loaded, so it has no encoding, and assigning must carry that over as null
  // instead of putting in a default.
  EXPECT_EQ(target.Encoding(), nullptr);
}

TEST(StringListEnumerator, RangeForVisitsTheTextsInOrder) {
  TStringList list;
  Fill(list, {L"x", L"y", L"z"});
  String seen;
  for (const String& text : list) seen += text;
  EXPECT_EQ(seen, L"xyz");
}

// A null given encoding asks the list to recognise the encoding from the mark at the start of the
// bytes. The stored one is what the list must remember afterwards, compared by address.
struct PlainLoadCase {
  const char* name;
  std::string bytes;
  const TEncoding* given;
  Entries entries;
  const TEncoding* stored;
};

void PrintTo(const PlainLoadCase& c, std::ostream* os) { *os << c.name; }

class StringListPlainLoad : public ::testing::TestWithParam<PlainLoadCase> {};

TEST_P(StringListPlainLoad, DecodesTheRestOfTheStream) {
  const PlainLoadCase& c = GetParam();
  Rtl::TMemoryStream stream;
  // Four bytes that must not appear in the result: both the search for a mark and the decoding
  // have to start at the stream's position, not at its beginning.
  stream.WriteBuffer("skip", 4);
  stream.WriteBuffer(c.bytes.data(), static_cast<int>(c.bytes.size()));
  stream.SetPosition(4);
  TStringList list;
  list.LoadFromStream(stream, c.given);
  EXPECT_EQ(EntriesOf(list), c.entries);
  EXPECT_EQ(list.Encoding(), c.stored);
}

// Without a given encoding the mark decides, and without a mark the default encoding is used. A
// given encoding wins over the bytes: it skips its own mark but decodes a foreign one as text, so
// FF FE 61 00 read as big-endian gives U+FFFE and U+6100. The encoding is remembered even when no
// entry results. Bytes containing zeros are given with their length.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListPlainLoad,
    ::testing::Values(
        PlainLoadCase{"Utf8Mark",
                      "\xEF\xBB\xBF"
                      "a\r\nb",
                      nullptr,
                      {L"a", L"b"},
                      TEncoding::UTF8()},
        PlainLoadCase{"LittleEndianMark",
                      std::string("\xFF\xFE"
                                  "a\0\n\0",
                                  6),
                      nullptr,
                      {L"a"},
                      TEncoding::Unicode()},
        PlainLoadCase{
            "BigEndianMark", std::string("\xFE\xFF\0a", 4), nullptr, {L"a"}, TEncoding::BigEndianUnicode()},
        PlainLoadCase{"NoMarkIsDefault", "a\nb", nullptr, {L"a", L"b"}, TEncoding::Default()},
        PlainLoadCase{"GivenSkipsOwnMark", "\xEF\xBB\xBFz", TEncoding::UTF8(), {L"z"}, TEncoding::UTF8()},
        PlainLoadCase{"GivenIgnoresOtherMark",
                      std::string("\xFF\xFE"
                                  "a\0",
                                  4),
                      TEncoding::BigEndianUnicode(),
                      {L"\uFFFE\u6100"},
                      TEncoding::BigEndianUnicode()},
        PlainLoadCase{"PreambleOnlyIsEmpty", "\xEF\xBB\xBF", nullptr, {}, TEncoding::UTF8()},
        PlainLoadCase{"EmptyIsEmpty", "", TEncoding::UTF8(), {}, TEncoding::UTF8()}));

TEST(StringListStorage, SaveWritesPreambleAndTextAndLoadReadsItBack) {
  OrnTest::TempFolder folder;
  const String path = folder / L"list.txt";
  TStringList list;
  Fill(list, {L"caf\u00e9", L"\u65e5"});
  list.SaveToFile(path, TEncoding::UTF8());
  EXPECT_EQ(OrnTest::ReadFileBytes(path),
            "\xEF\xBB\xBF"
            "caf\xC3\xA9\r\n\xE6\x97\xA5\r\n");
  TStringList loaded;
  // No encoding is passed, so UTF-8 has to be recognised from the three mark bytes that saving
  // wrote.
  loaded.LoadFromFile(path);
  EXPECT_EQ(EntriesOf(loaded), EntriesOf(list));
  EXPECT_EQ(loaded.Encoding(), TEncoding::UTF8());
  loaded.SetWriteBOM(false);
  loaded.SetLineBreak(L"\n");
  loaded.SaveToFile(path);  // with the encoding it was loaded with
  // Neither the mark nor the CR is left: the first comes from SetWriteBOM(false), the second from
  // the new line break.
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "caf\xC3\xA9\n\xE6\x97\xA5\n");
}

}  // namespace
