/*
 * Loads, saves and searches TOrnStringList and compares the entries, the stored encoding and the
 * bytes written. A load takes one of two paths, and the tests steer it with the line break and the
 * code page: CR LF with a suitable encoding goes through the stream reader, the rest through the
 * plain path, and the two differ in how they treat marks and empty input. The encoding a load
 * settles on stays in the list and decides how a later save without one writes. The sorted tests
 * hold the bisecting search against a linear search of the same entries.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/OrnClasses.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"
#include "support/TestRandomBytes.h"
#include "support/TestStreams.h"

namespace {

using Orn::TOrnStringList;
using OrnTest::StreamOf;
using Rtl::Bytes;
using Rtl::String;
using Rtl::TEncoding;
using Entries = std::vector<String>;

Entries EntriesOf(const TOrnStringList& list) { return list.ToArray(); }

// Saves into memory and copies the result into a string, so that it can be compared with a
// literal, NUL bytes included.
std::string SavedBytes(TOrnStringList& list, const TEncoding* encoding) {
  Rtl::TMemoryStream stream;
  list.SaveToStream(stream, encoding);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// UTF-8 that fails with a chosen OS error on one decoding call, to see how
// the load reacts to decoding errors.
class TFailingUtf8 : public TEncoding {
 public:
  // Decoding calls count from 1, so a failingCall of 0 never matches and gives an encoding that
  // does not fail.
  TFailingUtf8(int failingCall, DWORD errorCode) : FFailingCall(failingCall), FErrorCode(errorCode) {}

  UINT CodePage() const noexcept override { return CP_UTF8; }
  // An empty preamble means that no leading bytes are ever taken off for this encoding.
  std::span<const std::uint8_t> Preamble() const noexcept override { return {}; }
  std::size_t GetCharCount(const void* bytes, std::size_t count) const override {
    return Utf8()->GetCharCount(bytes, count);
  }
  std::size_t DecodeSplitPoint(const void* bytes, std::size_t count) const noexcept override {
    return Utf8()->DecodeSplitPoint(bytes, count);
  }
  std::size_t GetByteCount(Rtl::StringView text) const override { return Utf8()->GetByteCount(text); }
  int GetMaxByteCount(int charCount) const noexcept override { return Utf8()->GetMaxByteCount(charCount); }
  // The copy never fails, whatever the original was set to. A list that clones the encoding can
  // therefore decode with its copy after the original has raised.
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TFailingUtf8>(0, 0); }

  // Mutable because Decode is const. It counts the Decode calls on this object only, so calls on a
  // clone do not show here.
  mutable int Calls = 0;

 protected:
  // One UTF-8 byte never yields more than one UTF-16 unit: a three-byte character gives one and a
  // four-byte character two. The byte count is thus always enough room.
  std::size_t MaxCharCount(std::size_t count) const noexcept override { return count; }
  // Counts first and fails before anything is written to dest. Otherwise it decodes with the
  // shared UTF-8 instance and copies the result, so dest needs room for what MaxCharCount
  // promises.
  std::size_t Decode(const void* bytes, std::size_t count, wchar_t* dest) const override {
    if (++Calls == FFailingCall) Rtl::RaiseLastOSError(FErrorCode);
    const String text = Utf8()->GetString(bytes, count);
    std::copy(text.begin(), text.end(), dest);
    return text.size();
  }
  // Does not count or fail; only decoding is made to go wrong. The destination must hold
  // GetByteCount bytes.
  std::size_t Encode(Rtl::StringView text, std::uint8_t* dest) const override {
    const Bytes bytes = Utf8()->GetBytes(text);
    std::copy(bytes.begin(), bytes.end(), dest);
    return bytes.size();
  }

 private:
  static const TEncoding* Utf8() { return TEncoding::UTF8(); }
  int FFailingCall;
  DWORD FErrorCode;
};

struct LoadCase {
  const char* name;
  std::string bytes;
  // Steers the path as well as the splitting: CR LF allows the stream reader, a lone LF forces the
  // plain path.
  String lineBreak;
  const TEncoding* given;
  Entries entries;
  // The encoding the list must report after the load, compared by address with the shared
  // instances.
  const TEncoding* stored;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class OrnStringListLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(OrnStringListLoad, ChoosesThePathAndReadsTheLines) {
  const LoadCase& c = GetParam();
  // Starts with an entry, so each case also shows that loading replaces the contents and does not
  // append.
  TOrnStringList list{L"old"};
  list.SetLineBreak(c.lineBreak);
  list.LoadFromStream(*StreamOf(c.bytes), c.given);
  EXPECT_EQ(EntriesOf(list), c.entries);
  EXPECT_EQ(list.Encoding(), c.stored);
}

const String kCrLf = L"\r\n";

// The same bytes can end differently on the two paths. A preamble alone is one empty entry through
// the reader but an empty list on the plain path. With LF as the break, "a\r\nb\r\n" keeps its CRs
// as part of the entries. In the UTF-7 case the base64 letters AOk hold 18 bits, the first 16 of
// which are 00E9.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrnStringListLoad,
    ::testing::Values(
        LoadCase{"CrLfLines", "a\r\nb\r\n", kCrLf, TEncoding::UTF8(), {L"a", L"b"}, TEncoding::UTF8()},
        LoadCase{"LfLfGivesEmptyMiddle", "a\n\nb", kCrLf, TEncoding::UTF8(), {L"a", L"", L"b"}, TEncoding::UTF8()},
        LoadCase{"LoneCr", "a\rb", kCrLf, TEncoding::UTF8(), {L"a", L"b"}, TEncoding::UTF8()},
        LoadCase{"LittleEndianMarkOverUtf8",
                 std::string("\xFF\xFE"
                             "a\0\r\0\n\0\xE9\0",
                             10),
                 kCrLf,
                 TEncoding::UTF8(),
                 {L"a", L"\u00e9"},
                 TEncoding::Unicode()},
        LoadCase{"BigEndianMarkOverUtf8",
                 std::string("\xFE\xFF\0a", 4),
                 kCrLf,
                 TEncoding::UTF8(),
                 {L"a"},
                 TEncoding::BigEndianUnicode()},
        LoadCase{"Utf8MarkSkipped", "\xEF\xBB\xBFx\r\ny", kCrLf, TEncoding::UTF8(), {L"x", L"y"}, TEncoding::UTF8()},
        LoadCase{
            "ReaderPreambleOnlyIsOneEmptyEntry", "\xEF\xBB\xBF", kCrLf, TEncoding::UTF8(), {L""}, TEncoding::UTF8()},
        LoadCase{"ReaderEmptyIsEmpty", "", kCrLf, TEncoding::UTF8(), {}, TEncoding::UTF8()},
        LoadCase{"LfBreakTakesPlainPathAndKeepsCr",
                 "a\r\nb\r\n",
                 L"\n",
                 TEncoding::UTF8(),
                 {L"a\r", L"b\r"},
                 TEncoding::UTF8()},
        LoadCase{"PlainPreambleOnlyIsEmpty", "\xEF\xBB\xBF", L"\n", TEncoding::UTF8(), {}, TEncoding::UTF8()},
        LoadCase{"PlainEmptyIsEmpty", "", L"\n", TEncoding::UTF8(), {}, TEncoding::UTF8()},
        LoadCase{"Utf7", "A+AOk-\r\nB", kCrLf, TEncoding::UTF7(), {L"A\u00e9", L"B"}, TEncoding::UTF7()}));

TEST(OrnStringListLoadPaths, CodePageOutsideTheReaderListTakesThePlainPath) {
  // The plain path with an encoding given looks only for that encoding's own
  // preamble, so the UTF-16 mark is read as text.
  const std::unique_ptr<TEncoding> cyrillic = TEncoding::GetEncoding(1251);
  const std::string bytes(
      "\xFF\xFE"
      "ab");
  TOrnStringList list;
  list.LoadFromStream(*StreamOf(bytes), cyrillic.get());
  // All four bytes come back as characters of code page 1251; none is taken off as a mark.
  EXPECT_EQ(EntriesOf(list), (Entries{Rtl::CodePageToWide(1251, bytes)}));
  ASSERT_NE(list.Encoding(), nullptr);
  EXPECT_EQ(list.Encoding()->CodePage(), 1251u);
  // The list must not depend on the caller's object, which may be destroyed while the list lives
  // on.
  EXPECT_NE(list.Encoding(), cyrillic.get()) << "a private copy";
}

TEST(OrnStringListLoadPaths, NoEncodingHonoursAMarkAndElseTakesTheDefault) {
  TOrnStringList list;
  list.LoadFromStream(
      *StreamOf(std::string("\xFF\xFE"
                            "a\0",
                            4)));
  EXPECT_EQ(EntriesOf(list), (Entries{L"a"}));
  EXPECT_EQ(list.Encoding(), TEncoding::Unicode());
  // The second load starts afresh: the UTF-16 encoding kept from the first one must not be applied
  // to bytes without a mark.
  list.LoadFromStream(*StreamOf("plain"));
  EXPECT_EQ(EntriesOf(list), (Entries{L"plain"}));
  EXPECT_EQ(list.Encoding(), TEncoding::Default());
}

TEST(OrnStringListLoadPaths, InsufficientBufferOnTheReaderPathStartsAgainOnThePlainPath) {
  // The first decoding call, which is the reader's, reports too small a buffer; this one error
  // makes the load fall back.
  TFailingUtf8 encoding(1, ERROR_INSUFFICIENT_BUFFER);
  TOrnStringList list;
  // The stream starts at offset 5, behind "skip|". The second attempt has to return to that place:
  // from 0 the prefix would join the first entry, and from where the reader stopped the text would
  // be missing.
  list.LoadFromStream(*StreamOf("skip|one\r\ntwo", 5), &encoding);
  EXPECT_EQ(EntriesOf(list), (Entries{L"one", L"two"}));
  // The reader's attempt; the plain path decodes with the list's own copy.
  EXPECT_EQ(encoding.Calls, 1);
  ASSERT_NE(list.Encoding(), nullptr);
  EXPECT_EQ(list.Encoding()->CodePage(), 65001u);
}

TEST(OrnStringListLoadPaths, OtherDecodingErrorsPassAndKeepTheLinesReadSoFar) {
  // The first decoding call succeeds and the second fails, with an error that does not lead to the
  // plain path.
  TFailingUtf8 encoding(2, ERROR_INVALID_PARAMETER);
  std::string bytes;
  while (bytes.size() < 6000) bytes += "line\r\n";
  TOrnStringList list;
  const OrnTest::Raised<Rtl::EOSError> raised([&] { list.LoadFromStream(*StreamOf(bytes), &encoding); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Entries from the first block stay in the list although the load as a whole failed.
  EXPECT_GT(list.Count(), 0);
  EXPECT_EQ(list.Strings(0), L"line");
  // The update bracket must be closed on the way out of the error too, or the list would go on
  // holding back its change events.
  EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(OrnStringListLoadPaths, LinesOfAFileLargerThanOneBlock) {
  OrnTest::TempFolder folder;
  const String path = folder / L"big.txt";
  std::string bytes = "\xEF\xBB\xBF";
  Entries expected;
  // A line has at least 15 bytes, which makes more than 45,000 in total and takes the load across
  // many blocks. Line ends alternate between LF and CR LF, and the three- and four-byte characters
  // can fall on block edges.
  for (int i = 0; i < 3000; ++i) {
    expected.push_back(L"line " + std::to_wstring(i) + L" \u20ac\U0001F600");
    bytes += Rtl::WideToUtf8(expected.back()) + (i % 3 == 0 ? "\n" : "\r\n");
  }
  OrnTest::WriteFileBytes(path, bytes);
  TOrnStringList list;
  list.LoadFromFile(path, TEncoding::UTF8());
  EXPECT_EQ(EntriesOf(list), expected);
}

// --- Random bytes -----------------------------------------------------------

// The entries that one decoding of all the bytes gives: after the byte-order
// mark the load honours (on the reader path any of the three standard ones,
// on the plain path only the given encoding's own, or any of the three
// without one), split where the list splits.
Entries EntriesOfWholeDecoding(const std::string& bytes, const TEncoding* given, const String& lineBreak) {
  // Repeats the list's choice of path for the code pages used here, with the system's code page
  // standing in when no encoding is given. It is not the general rule: another code page added to
  // the test below may need its own exception.
  const bool readerPath = lineBreak == kCrLf && (given ? given->CodePage() : ::GetACP()) != 1251 &&
                          (given ? given->CodePage() : ::GetACP()) != 932;
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // Null lets the next call accept any of the standard marks; a given encoding restricts it to
  // that encoding's own preamble.
  const TEncoding* encoding = readerPath ? nullptr : given;
  // Sets the encoding when it was null, from the mark or else from the fallback, and returns how
  // many bytes the mark takes.
  std::size_t preamble = TEncoding::GetBufferEncoding(data, encoding, given ? given : TEncoding::Default());
  const String text = encoding->GetString(data.subspan(preamble));
  // The reader hands out one empty line for bytes that hold no text.
  if (readerPath && text.empty()) return bytes.empty() ? Entries{} : Entries{L""};
  // The plain string list does the splitting, with the same line break, so that a difference
  // points to decoding or to block handling.
  Rtl::TStringList split;
  split.SetLineBreak(lineBreak);
  split.SetText(text);
  return Entries(split.begin(), split.end());
}

// Random bytes of up to 9000 with every encoding (none: detection only),
// on the reader path (CR LF) and the plain one (LF): bytes that decode to
// no character become replacement characters, never an error.
TEST(OrnStringListRandomBytes, LoadAsOneDecodingOfAllBytesWithoutError) {
  const std::unique_ptr<TEncoding> cyrillic = TEncoding::GetEncoding(1251);
  const std::unique_ptr<TEncoding> shiftJis = TEncoding::GetEncoding(932);
  // Code pages 1251 and 932 go the plain path even with CR LF, so the loop covers that way into it
  // as well.
  const TEncoding* const encodings[] = {
      nullptr,           TEncoding::UTF8(),    TEncoding::Unicode(), TEncoding::BigEndianUnicode(),
      TEncoding::UTF7(), TEncoding::Default(), cyrillic.get(),       shiftJis.get()};
  std::mt19937 random(20240901);
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = OrnTest::RandomTextBytes(random, 9000);
    for (const TEncoding* encoding : encodings) {
      // Each encoding meets both line breaks, which makes 16 loads for one byte string.
      for (const String& lineBreak : {kCrLf, String(L"\n")}) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", code page "
                                        << (encoding ? encoding->CodePage() : 0) << ", line break of "
                                        << lineBreak.size() << ", " << bytes.size() << " bytes");
        TOrnStringList list;
        list.SetLineBreak(lineBreak);
        try {
          list.LoadFromStream(*StreamOf(bytes), encoding);
        } catch (const Rtl::Exception& e) {
          // Reports class and message with the trace of the round, and ends the test.
          FAIL() << Rtl::WideToUtf8(String(e.ClassName()) + L": " + e.Message());
        }
        // Wine drops a UTF-7 run cut short by the end after other text, but
        // names nothing for one alone, which the load then makes a
        // replacement character: read in blocks, such a run may stand alone.
        if (list.Encoding()->CodePage() != CP_UTF7) {
          ASSERT_EQ(EntriesOf(list), EntriesOfWholeDecoding(bytes, encoding, lineBreak));
        }
      }
    }
  }
}

TEST(OrnStringListSave, EveryEntryEndsWithTheLineBreak) {
  TOrnStringList list{L"caf\u00e9", L"", L"x"};
  // The last entry gets a line break too, and the empty entry shows as two breaks in a row.
  EXPECT_EQ(SavedBytes(list, TEncoding::UTF8()),
            "\xEF\xBB\xBF"
            "caf\xC3\xA9\r\n\r\nx\r\n");
  list.SetWriteBOM(false);
  list.SetLineBreak(L"\n");
  EXPECT_EQ(SavedBytes(list, TEncoding::UTF8()), "caf\xC3\xA9\n\nx\n");
  // Eight characters of two bytes each give the length of 16, spelled out because the text begins
  // with a NUL byte.
  EXPECT_EQ(SavedBytes(list, TEncoding::BigEndianUnicode()), std::string("\0c\0a\0f\0\xE9\0\n\0\n\0x\0\n", 16));
}

TEST(OrnStringListSave, EmptyListWritesOnlyThePreamble) {
  TOrnStringList list;
  EXPECT_EQ(SavedBytes(list, TEncoding::UTF8()), "\xEF\xBB\xBF");
  // Without the mark an empty list gives an empty file.
  list.SetWriteBOM(false);
  EXPECT_EQ(SavedBytes(list, TEncoding::UTF8()), "");
}

TEST(OrnStringListSave, ListNeverLoadedSavesAsUtf16WithMark) {
  OrnTest::TempFolder folder;
  const String path = folder / L"never-loaded.txt";
  TOrnStringList list;
  // Setting the text chooses no encoding, so the save falls back on little-endian UTF-16. The LF
  // given here comes back as CR LF, and a break is added after the last entry: two bytes of mark
  // and six characters make 14 bytes.
  list.SetText(L"a\nb");
  list.SaveToFile(path);
  EXPECT_EQ(OrnTest::ReadFileBytes(path), std::string("\xFF\xFE"
                                                      "a\0\r\0\n\0b\0\r\0\n\0",
                                                      14));
}

TEST(OrnStringListSave, LoadedListSavesWithItsEncoding) {
  OrnTest::TempFolder folder;
  const String path = folder / L"loaded.txt";
  OrnTest::WriteFileBytes(path, "\xEF\xBB\xBFone\r\ntwo");
  TOrnStringList list;
  // No encoding is passed, so the list learns UTF-8 from the mark in the file.
  list.LoadFromFile(path);
  list.Add(L"thr\u00e9e");
  TOrnStringList copy;
  // Assign has to carry the encoding along with the entries; without it the copy would be saved as
  // UTF-16, like a list never loaded.
  copy.Assign(list);
  // Writes over the file just loaded, which works only because the load does not keep it open.
  copy.SaveToFile(path);
  EXPECT_EQ(OrnTest::ReadFileBytes(path),
            "\xEF\xBB\xBFone\r\ntwo\r\nthr\xC3\xA9"
            "e\r\n");
}

TEST(OrnStringListSave, FailedCreateRaisesCreateError) {
  OrnTest::TempFolder folder;
  TOrnStringList list{L"x"};
  EXPECT_THROW(list.SaveToFile(folder / L"missing\\file.txt"), Rtl::EFCreateError);
}

// Entries may hold NUL characters; saving and loading keeps them and all
// that follows, on the reader path (CR LF) and on the plain one (LF).
TEST(OrnStringListStorage, EmbeddedNulSurvivesSaveAndLoad) {
  // The lengths are explicit because a literal passed alone would end at its first NUL.
  const Entries entries{String(L"a\0b", 3), String(1, L'\0'), L"after \u00e9"};
  for (const TEncoding* encoding :
       {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(), TEncoding::UTF7()}) {
    for (const String& lineBreak : {kCrLf, String(L"\n")}) {
      SCOPED_TRACE(testing::Message() << "code page " << encoding->CodePage() << ", line break of "
                                      << lineBreak.size());
      TOrnStringList list{entries};
      // Both lists need the same break: it is used for joining when saving and for splitting when
      // loading.
      list.SetLineBreak(lineBreak);
      Rtl::TMemoryStream stream;
      list.SaveToStream(stream, encoding);
      // Loading begins at the current position, which saving has left at the end.
      stream.SetPosition(0);
      TOrnStringList loaded;
      loaded.SetLineBreak(lineBreak);
      loaded.LoadFromStream(stream, encoding);
      EXPECT_EQ(EntriesOf(loaded), entries);
    }
  }
}

struct NameCase {
  const char* name;
  Entries entries;
  String key;
  bool caseSensitive;
  // The index in sorted order, or -1 when no entry has the name.
  int expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class OrnStringListSortedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(OrnStringListSortedNames, FindsTheNameByBisection) {
  const NameCase& c = GetParam();
  TOrnStringList list;
  list.SetCaseSensitive(c.caseSensitive);
  // Sorting is switched on before the entries arrive, so they are put in order as they are added.
  list.SetSorted(true);
  list.AddStrings(c.entries);
  EXPECT_EQ(list.IndexOfName(c.key), c.expected);
  // Switching sorting off leaves the entries where they are, so the linear search must give the
  // same index.
  list.SetSorted(false);
  EXPECT_EQ(list.IndexOfName(c.key), c.expected) << "the linear search agrees";
}

// An entry must match the whole name: looking for "abc" may not stop at "ab=1", nor "ab" at
// "abc=2". An entry without a separator has no name and is not found, even when its text equals
// the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrnStringListSortedNames,
    ::testing::Values(NameCase{"LowerCaseFindsKey", {L"Key=1"}, L"key", false, 0},
                      NameCase{"CaseSensitiveMisses", {L"Key=1"}, L"key", true, -1},
                      NameCase{"AllLessAnswersMinusOne", {L"alpha=1", L"beta=2"}, L"zeta", false, -1},
                      NameCase{"PrefixNameIsNotEnough", {L"ab=1", L"abc=2"}, L"abc", false, 1},
                      NameCase{"ShorterName", {L"ab=1", L"abc=2"}, L"ab", false, 0},
                      NameCase{"EntryWithoutSeparator", {L"name", L"other=1"}, L"name", false, -1},
                      NameCase{"Middle", {L"a=1", L"m=2", L"z=3"}, L"M", false, 1}));

struct NameSetCase {
  const char* name;
  Entries entries;
  bool caseSensitive;
  wchar_t separator;
  Entries absent;  // names to look for that no entry has
};

void PrintTo(const NameSetCase& c, std::ostream* os) { *os << c.name; }

class OrnStringListSortedNameSets : public ::testing::TestWithParam<NameSetCase> {};

// Cuts at the first separator, so "a=b=c" gives "a". Without a separator find answers npos and the
// whole entry comes back, so "plain" is looked up as a name that neither list should find.
String NameOf(const String& entry, wchar_t separator) { return entry.substr(0, entry.find(separator)); }

// However the locale's comparison weighs hyphens, apostrophes, accents and
// case, a sorted list finds every name it holds, and finds a name exactly
// when the linear search of the same entries unsorted does.
TEST_P(OrnStringListSortedNameSets, FindEveryNameTheyHold) {
  const NameSetCase& c = GetParam();
  TOrnStringList sorted;
  TOrnStringList unsorted;
  // Both lists get the same comparison settings before they are filled, so that only the search
  // method differs.
  for (TOrnStringList* list : {&sorted, &unsorted}) {
    list->SetCaseSensitive(c.caseSensitive);
    list->SetNameValueSeparator(c.separator);
  }
  sorted.SetSorted(true);
  sorted.AddStrings(c.entries);
  unsorted.AddStrings(c.entries);
  Entries names = c.absent;
  for (const String& entry : c.entries) names.push_back(NameOf(entry, c.separator));
  for (const String& name : names) {
    SCOPED_TRACE(Rtl::WideToUtf8(name));
    const int found = sorted.IndexOfName(name);
    // Compares found or not found, not the index: the lists are ordered differently, and two
    // entries may share a name.
    ASSERT_EQ(found >= 0, unsorted.IndexOfName(name) >= 0);
    if (found < 0) {
      EXPECT_EQ(sorted.Values(name), L"");
      continue;
    }
    const String& entry = sorted.Strings(found);
    ASSERT_NE(entry.find(c.separator), String::npos);
    // Uses the list's own comparison because a found name may differ in case from the one asked
    // for.
    EXPECT_EQ(sorted.CompareStrings(NameOf(entry, c.separator), name), 0) << Rtl::WideToUtf8(entry);
    // The expected value comes from the entry actually found, which stays right when a name occurs
    // twice.
    EXPECT_EQ(sorted.Values(name), entry.substr(entry.find(c.separator) + 1));
  }
  for (const String& entry : c.entries) {
    const int found = sorted.IndexOf(entry);
    ASSERT_GE(found, 0) << Rtl::WideToUtf8(entry);
    // IndexOf may land on another entry that compares equal, so equality under the list's
    // comparison is what counts.
    EXPECT_EQ(sorted.CompareStrings(sorted.Strings(found), entry), 0);
  }
}

// A comparison that gives hyphens little weight can place "ab=2" between "a-b=1" and "a-b=3x" when
// whole entries are compared. A bisection by name over such an order could miss an entry, so these
// sets mix names that are equal, nearly equal or prefixes of one another.
INSTANTIATE_TEST_SUITE_P(
    Sets, OrnStringListSortedNameSets,
    ::testing::Values(
        NameSetCase{
            "Hyphens", {L"a-b=1", L"ab=2", L"a-b-c=3", L"abc=4", L"-ab=5", L"ab-=6"}, false, L'=', {L"a--b", L"b"}},
        NameSetCase{"HyphenNameBeforeValueThatSortsBetween", {L"a-b=1", L"ab=2", L"a-b=3x"}, false, L'=', {}},
        NameSetCase{"Apostrophes", {L"o'k=1", L"ok=2", L"'ok=3", L"ok'=4"}, false, L'=', {L"o''k"}},
        NameSetCase{"CaseSensitive", {L"Ab=1", L"ab=2", L"AB=3", L"aB=4"}, true, L'=', {L"ab2", L"A"}},
        NameSetCase{"CaseInsensitive", {L"Zeta=1", L"alpha=2", L"BETA=3"}, false, L'=', {L"Gamma", L"alph"}},
        NameSetCase{"Accents", {L"\u00e4b=1", L"ab=2", L"\u00e1b=3", L"\u00c4c=4"}, false, L'=', {L"ac"}},
        NameSetCase{"PrefixNames",
                    {L"ab=1", L"abc=2", L"a=3", L"ab c=4", L"abc-d=5", L"abcd=6"},
                    false,
                    L'=',
                    {L"abcde", L"b", L"ab "}},
        NameSetCase{"SeparatorInValuesAndEmptyName",
                    {L"a=b=c", L"aa==x", L"=empty", L"a b=1", L"plain"},
                    false,
                    L'=',
                    {L"a=b", L"plain", L"a b=1"}},
        NameSetCase{"OtherSeparator", {L"a-b:1", L"ab:2", L"a:b=c", L"a=b:d"}, false, L':', {L"a-b:1", L"b"}}));

// The order depends on the separator, so a sorted list whose separator
// changes sorts again and still finds its names.
TEST(OrnStringListSortedNames, ChangingTheSeparatorKeepsNamesFindable) {
  TOrnStringList list;
  list.SetSorted(true);
  // The entries are added under the old separator, under which these texts hold no names.
  list.AddStrings({L"a-b:1", L"ab:2", L"a-b:3x", L"b:4"});
  list.SetNameValueSeparator(L':');
  EXPECT_EQ(list.Values(L"ab"), L"2");
  // Two entries have this name, so only its presence is checked and not which of them is found.
  EXPECT_NE(list.IndexOfName(L"a-b"), -1);
  EXPECT_EQ(list.Values(L"b"), L"4");
  // Finding whole entries also relies on the order, so it must hold after the change of separator
  // too.
  for (const String& entry : list) EXPECT_GE(list.IndexOf(entry), 0) << Rtl::WideToUtf8(entry);
}

TEST(OrnStringListHelpers, CreateAddStringsContainsAndToArray) {
  const String initial[] = {L"one", L"two"};
  TOrnStringList list{std::span<const String>(initial)};
  int changes = 0;
  // Attached after the list was created, so the initial entries do not count as a change.
  list.OnChange = [&](Rtl::TStringList&) { ++changes; };
  list.AddStrings({L"three", L"four", L"five"});
  EXPECT_EQ(changes, 1) << "one update bracket";
  EXPECT_EQ(list.ToArray(), (Entries{L"one", L"two", L"three", L"four", L"five"}));
  // Lookup ignores case unless the list is told otherwise.
  EXPECT_TRUE(list.Contains(L"THREE"));
  EXPECT_FALSE(list.Contains(L"six"));
}

}  // namespace
