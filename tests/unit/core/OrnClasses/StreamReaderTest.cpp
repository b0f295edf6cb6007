/*
 * Feeds byte strings to TStreamReader and TOrnStreamReader and checks the text, lines, encoding
 * and end state that come out. The bytes mostly pass through TProbeStream into a reader with a
 * chosen block size, and the result is held against literals or against one decoding of the whole
 * input by the encoding itself. ReadAllLines drives the reader while ExpectedLines splits the
 * reference text on its own, so the two sides share no splitting code. A reader does not own its
 * stream unless told to, so a local stream is declared before its reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/OrnClasses.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"
#include "support/TestRandomBytes.h"

namespace {

using Orn::TOrnStreamReader;
using Orn::TStreamReader;
using Rtl::Bytes;
using Rtl::String;
using Rtl::TEncoding;

// Gives UTF-8, which a narrow stream can print when a comparison fails.
std::string Narrow(const String& text) { return Rtl::WideToUtf8(text); }

// A memory stream with a few hooks: it tells when it is destroyed, logs the
// sizes asked of it and can fail from a given read on.
class TProbeStream : public Rtl::TMemoryStream {
 public:
  // Leaves the position at 0, so that a reader starts at the first byte. The flag behind destroyed
  // must outlive the stream, whose destructor writes to it.
  explicit TProbeStream(std::string_view bytes, bool* destroyed = nullptr) : FDestroyed(destroyed) {
    if (!bytes.empty()) WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    SetPosition(0);
  }
  ~TProbeStream() override {
    if (FDestroyed) *FDestroyed = true;
  }
  // Logs the size before deciding whether to fail, so a failing call counts too. With FailFromRead
  // at 2 the first read succeeds and the second and later ones raise.
  int Read(void* buffer, int count) override {
    ReadSizes.push_back(count);
    if (FailFromRead > 0 && static_cast<int>(ReadSizes.size()) >= FailFromRead)
      throw Rtl::EReadError(L"Stream read error");
    return TMemoryStream::Read(buffer, count);
  }

  // The counts asked for, in call order, not the counts delivered.
  std::vector<int> ReadSizes;
  // Counts reads from 1; at 0 no read fails.
  int FailFromRead = 0;

 private:
  // Not owned, and null when the test does not care about destruction.
  bool* FDestroyed;
};

// Builds the bytes of a file: the body from GetBytes, preceded by the encoding's preamble only on
// request.
std::string Encode(const TEncoding* encoding, const String& text, bool withPreamble) {
  std::string bytes;
  if (withPreamble) bytes.assign(encoding->Preamble().begin(), encoding->Preamble().end());
  const Bytes body = encoding->GetBytes(text);
  bytes.append(body.begin(), body.end());
  return bytes;
}

// Asks EndOfStream before each ReadLine, because an empty string from ReadLine means either an
// empty line or the end of the stream.
std::vector<String> ReadAllLines(TStreamReader& reader) {
  std::vector<String> lines;
  while (!reader.EndOfStream()) lines.push_back(reader.ReadLine());
  return lines;
}

// LF, CR LF and a lone CR end a line; a last line without an end counts.
std::vector<String> ExpectedLines(const String& text) {
  std::vector<String> lines;
  std::size_t at = 0;
  // Stops once the last line end is consumed, so "a\r\n" gives one line and no empty one after it.
  while (at < text.size()) {
    const std::size_t end = text.find_first_of(L"\r\n", at);
    if (end == String::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    // Steps over two characters for CR LF and over one otherwise. In "a\n\rb" the LF at 1 leads to
    // 2, where the CR ends an empty line, and "b" follows from 3.
    at = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
  }
  return lines;
}

TEST(StreamReaderConstruction, MissingStreamOrEncodingIsRefused) {
  TProbeStream stream("");
  // The base reader refuses a null stream and a null encoding, each with a message that names the
  // parameter.
  EXPECT_EQ(OrnTest::Raised<Rtl::EArgumentException>([&] {
              TStreamReader reader(nullptr, TEncoding::UTF8());
            }).ClassAndMessage(),
            L"EArgumentException: Parameter Stream cannot be nil");
  EXPECT_EQ(OrnTest::RaisedMessage<Rtl::EArgumentException>([&] { TStreamReader reader(&stream, nullptr, true); }),
            L"Parameter Encoding cannot be nil");
  // For this reader a null encoding is no error but stands for the default one.
  TOrnStreamReader ornReader(&stream, nullptr, true);
  EXPECT_EQ(ornReader.CurrentEncoding(), TEncoding::Default());
  EXPECT_EQ(ornReader.BaseStream(), &stream);
  // Given a stream alone, the two readers differ: the base one assumes UTF-8, the other the
  // default encoding.
  EXPECT_EQ(TStreamReader(&stream).CurrentEncoding(), TEncoding::UTF8());
  EXPECT_EQ(TOrnStreamReader(&stream).CurrentEncoding(), TEncoding::Default());
}

TEST(StreamReaderConstruction, SmallBufferSizeIsRaisedTo128) {
  // At 300 bytes the text needs several blocks of 128, so the raised size is used for real reading
  // as well.
  TProbeStream stream(std::string(300, 'x'));
  TStreamReader reader(&stream, TEncoding::UTF8(), false, 10);
  EXPECT_EQ(reader.ReadToEnd(), String(300, L'x'));
  ASSERT_FALSE(stream.ReadSizes.empty());
  // The constructor was given 10, yet the first request to the stream is for 128 bytes.
  EXPECT_EQ(stream.ReadSizes.front(), 128);
}

TEST(StreamReaderConstruction, FileNameOpensForReadingAndOwnsTheFile) {
  OrnTest::TempFolder folder;
  const String path = folder / L"text.txt";
  OrnTest::WriteFileBytes(path, "\xEF\xBB\xBFline\r\n");
  {
    TStreamReader reader(path);
    // The UTF-8 mark at the start of the file is not part of the first line.
    EXPECT_EQ(reader.ReadLine(), L"line");
    // Others may read, not write.
    EXPECT_NO_THROW(Rtl::TFileStream(path, Rtl::fmOpenRead | Rtl::fmShareDenyNone));
    EXPECT_THROW(Rtl::TFileStream(path, Rtl::fmOpenWrite | Rtl::fmShareDenyNone), Rtl::EFOpenError);
    reader.Close();
    // Close has released the file although the reader itself is still in scope.
    EXPECT_NO_THROW(Rtl::TFileStream(path, Rtl::fmOpenWrite | Rtl::fmShareDenyNone));
  }
  EXPECT_THROW(TStreamReader(folder / L"missing.txt", TEncoding::UTF8()), Rtl::EFOpenError);
}

struct DetectionCase {
  const char* name;
  std::string bytes;
  bool ornReader;
  // The encoding handed to the constructor, which a mark in the bytes may override when detectBOM
  // is set.
  const TEncoding* given;
  bool detectBOM;
  String text;
  // What CurrentEncoding must answer after reading, compared by address with the shared instances.
  const TEncoding* detected;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.name; }

class StreamReaderDetection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(StreamReaderDetection, DecodesWithTheEncodingFound) {
  const DetectionCase& c = GetParam();
  TProbeStream stream(c.bytes);
  // Held through the base type, so both kinds of reader go through the same checks.
  std::unique_ptr<TStreamReader> reader;
  if (c.ornReader) {
    reader = std::make_unique<TOrnStreamReader>(&stream, c.given, c.detectBOM);
  } else {
    reader = std::make_unique<TStreamReader>(&stream, c.given, c.detectBOM);
  }
  EXPECT_EQ(Narrow(reader->ReadToEnd()), Narrow(c.text));
  // Asked only after reading, because detection waits for the first bytes and does not happen in
  // the constructor.
  EXPECT_EQ(reader->CurrentEncoding(), c.detected);
}

// Texts with NUL bytes carry an explicit length, since a plain literal would end at the first NUL.
// Literals are split after an escape such as \xBF because a following "c" would be taken as
// another hex digit. In the last case the big-endian encoding reads FF FE as U+FFFE and 41 00 as
// U+4100: without detection a foreign mark is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Marks, StreamReaderDetection,
    ::testing::Values(DetectionCase{"Utf8MarkOverAnsi",
                                    "\xEF\xBB\xBF"
                                    "caf\xC3\xA9",
                                    true, TEncoding::Default(), true, L"caf\u00e9", TEncoding::UTF8()},
                      DetectionCase{"NoMarkKeepsUtf8", "caf\xC3\xA9", true, TEncoding::UTF8(), true, L"caf\u00e9",
                                    TEncoding::UTF8()},
                      DetectionCase{"LittleEndianMark",
                                    std::string("\xFF\xFE"
                                                "A\0\xAC\x20",
                                                6),
                                    false, TEncoding::UTF8(), true, L"A\u20ac", TEncoding::Unicode()},
                      DetectionCase{"BigEndianMark", std::string("\xFE\xFF\0A\x20\xAC", 6), true, TEncoding::UTF8(),
                                    true, L"A\u20ac", TEncoding::BigEndianUnicode()},
                      DetectionCase{"PreambleSkippedWithoutDetection", "\xEF\xBB\xBFtext", false, TEncoding::UTF8(),
                                    false, L"text", TEncoding::UTF8()},
                      DetectionCase{"OtherMarkNotLookedForWithoutDetection",
                                    std::string("\xFF\xFE"
                                                "A\0",
                                                4),
                                    false, TEncoding::BigEndianUnicode(), false, L"\uFFFE\u4100",
                                    TEncoding::BigEndianUnicode()}));

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<String> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class StreamReaderLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(StreamReaderLines, SplitsAtLineEnds) {
  TProbeStream stream(GetParam().bytes);
  TStreamReader reader(&stream);
  EXPECT_EQ(ReadAllLines(reader), GetParam().lines);
}

// Only CR followed by LF counts as one end, so LF CR leaves an empty line between. No bytes give
// no line, while a preamble alone gives one empty line.
INSTANTIATE_TEST_SUITE_P(Ends, StreamReaderLines,
                         ::testing::Values(LineCase{"CrLf", "a\r\nb\r\n", {L"a", L"b"}},
                                           LineCase{"Lf", "a\n\nb", {L"a", L"", L"b"}},
                                           LineCase{"LoneCr", "a\rb", {L"a", L"b"}},
                                           LineCase{"LfCrIsTwoEnds", "a\n\rb", {L"a", L"", L"b"}},
                                           LineCase{"NoFinalEnd", "last", {L"last"}},
                                           LineCase{"OnlyAnEnd", "\r\n", {L""}}, LineCase{"Empty", "", {}},
                                           LineCase{"OnlyPreamble", "\xEF\xBB\xBF", {L""}}));

TEST(StreamReaderBlocks, CharacterSplitByTheBlockBoundaryComesOutWhole) {
  // The euro sign starts at offset 4095, so a block of 4096 bytes ends after the first of its
  // three bytes.
  const std::string bytes =
      std::string(4095, 'a') + "\xE2\x82\xAC" + "b\r\n" + std::string(4094, 'c') + "\xF0\x9F\x98\x80" + "d";
  TProbeStream stream(bytes);
  TStreamReader reader(&stream);
  EXPECT_EQ(reader.ReadLine(), String(4095, L'a') + L"\u20acb");
  EXPECT_EQ(reader.ReadLine(), String(4094, L'c') + L"\U0001F600d");
  EXPECT_TRUE(reader.EndOfStream());
}

TEST(StreamReaderBlocks, CrEndingOneBlockAndLfStartingTheNextAreOneLineEnd) {
  // The CR is at offset 4095, the last byte of a 4096-byte block, and the LF opens the next. Taken
  // separately they would put an empty line between the two expected ones.
  TProbeStream stream(std::string(4095, 'a') + "\r\nb");
  TStreamReader reader(&stream);
  EXPECT_EQ(ReadAllLines(reader), (std::vector<String>{String(4095, L'a'), L"b"}));
}

// Texts of one- to four-byte characters and every kind of line end, read
// with block sizes that put the block boundaries everywhere.
TEST(StreamReaderBlocks, AnyBlockSizeGivesTheSameLinesAndText) {
  // Separate CR and LF pieces may land side by side and form a pair; ExpectedLines works on the
  // finished text and so counts them as one end.
  const String pieces[] = {L"x", L"\u00e9", L"\u20ac", L"\U0001F600", L"\r", L"\n", L"\r\n", L"yz"};
  // A constant seed gives the same texts in each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (const TEncoding* encoding : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
    for (int round = 0; round < 12; ++round) {
      String text;
      while (text.size() < 700) text += pieces[random() % std::size(pieces)];
      // Even rounds carry the preamble and odd ones do not; the expected text is the same for
      // both.
      const bool withPreamble = round % 2 == 0;
      const std::string bytes = Encode(encoding, text, withPreamble);
      // Four neighbouring sizes move the block edge byte by byte, enough to cut a four-byte
      // character at different places. The odd sizes also split UTF-16 units in half.
      for (int bufferSize : {128, 129, 130, 131}) {
        SCOPED_TRACE(testing::Message() << "code page " << encoding->CodePage() << ", round " << round << ", block "
                                        << bufferSize);
        TProbeStream lineStream(bytes);
        TStreamReader lineReader(&lineStream, encoding, true, bufferSize);
        ASSERT_EQ(ReadAllLines(lineReader), ExpectedLines(text));
        TProbeStream wholeStream(bytes);
        TStreamReader wholeReader(&wholeStream, encoding, true, bufferSize);
        ASSERT_EQ(wholeReader.ReadToEnd(), text);
      }
    }
  }
}

// Reads the bytes with every block size from 128 to 128 + spread and
// expects the lines and the whole text that one decoding of all bytes gives.
void ExpectWholeDecodingAtEveryBlockSize(const TEncoding* encoding, const std::string& bytes, int spread) {
  const String whole = encoding->GetString(bytes.data(), bytes.size());
  for (int bufferSize = 128; bufferSize <= 128 + spread; ++bufferSize) {
    SCOPED_TRACE(testing::Message() << "block " << bufferSize);
    TProbeStream lineStream(bytes);
    // A reader consumes its stream, so the lines and the whole text each get a stream and a reader
    // of their own.
    TStreamReader lineReader(&lineStream, encoding, false, bufferSize);
    ASSERT_EQ(ReadAllLines(lineReader), ExpectedLines(whole));
    TProbeStream wholeStream(bytes);
    TStreamReader wholeReader(&wholeStream, encoding, false, bufferSize);
    ASSERT_EQ(Narrow(wholeReader.ReadToEnd()), Narrow(whole));
  }
}

// Decoding is local: one malformed byte (or one cut-off sequence) costs one
// replacement character wherever the block edges fall, and every character
// around it, four-byte ones included, comes out whole.
TEST(StreamReaderBlocks, OneBadSequenceGivesOneReplacementAtEveryBlockSize) {
  String text;
  for (int i = 0; text.size() < 420; ++i)
    text += i % 4 == 3 ? String(L"\r\n") : String(L"\U0001F600x\u20ac\U0001F601") + String(1, L'a' + i % 26);
  const std::string good = Rtl::WideToUtf8(text);
  for (const std::string bad : {"\xFF", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xED\xA0\x80"}) {
    // The places are the front, just past the first and second edge of 128-byte blocks, and the
    // end, where no good byte follows the bad ones.
    for (std::size_t at : {std::size_t{0}, std::size_t{131}, std::size_t{258}, good.size()}) {
      // At a character boundary of the good text.
      while (at < good.size() && (static_cast<unsigned char>(good[at]) & 0xC0) == 0x80) ++at;
      // The insertion point has been moved past continuation bytes, so the bad bytes never split a
      // good character and only one replacement is due.
      const std::string bytes = good.substr(0, at) + bad + good.substr(at);
      SCOPED_TRACE(testing::Message() << "bad bytes of " << bad.size() << " at " << at);
      const String whole = TEncoding::UTF8()->GetString(bytes.data(), bytes.size());
      // These three bytes would encode a surrogate. How many replacements they cost is left to the
      // system, and only the agreement between blocks and whole decoding is checked.
      if (bad != "\xED\xA0\x80") {
        // The system itself sees one bad sequence.
        ASSERT_EQ(std::count(whole.begin(), whole.end(), L'\uFFFD'), 1);
        ASSERT_EQ(Narrow(whole),
                  Narrow(Rtl::Utf8ToWide(good.substr(0, at)) + L"\uFFFD" + Rtl::Utf8ToWide(good.substr(at))));
      }
      // Runs the 21 block sizes from 128 to 148.
      ExpectWholeDecodingAtEveryBlockSize(TEncoding::UTF8(), bytes, 20);
    }
  }
}

// Bytes of every kind, malformed ones in bulk, come out as one decoding of
// all of them whatever the block size.
TEST(StreamReaderBlocks, RandomUtf8BytesDecodeAsIfReadWhole) {
  // Stray continuation bytes, lead bytes without their rest and bytes that UTF-8 never uses are
  // mixed with good characters. Neighbours can join by chance, as C2 and 80 make U+0080, so the
  // expectation comes from decoding the whole and not from the pieces. No piece contains EF, so
  // the bytes cannot open with the UTF-8 mark.
  const char* pieces[] = {"a",
                          "\r",
                          "\n",
                          "\x80",
                          "\xBF",
                          "\xC0",
                          "\xC2",
                          "\xE0",
                          "\xE2",
                          "\xED",
                          "\xF0",
                          "\xF4",
                          "\xF5",
                          "\xFF",
                          "\xC3\xA9",
                          "\xE2\x82\xAC",
                          "\xF0\x9F\x98\x80"};
  std::mt19937 random(11);
  for (int round = 0; round < 6; ++round) {
    std::string bytes;
    while (bytes.size() < 400) bytes += pieces[random() % std::size(pieces)];
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectWholeDecodingAtEveryBlockSize(TEncoding::UTF8(), bytes, 12);
  }
}

// A double-byte code page is read in blocks too, its characters whole.
TEST(StreamReaderBlocks, DoubleByteTextAtEveryBlockSize) {
  // The caller owns this encoding, unlike the shared ones, and it must outlive the readers that
  // use it.
  const std::unique_ptr<TEncoding> shiftJis = TEncoding::GetEncoding(932);
  String text;
  for (int i = 0; text.size() < 300; ++i)
    text += L"\u65e5\u672c\u8a9e x" + std::to_wstring(i) + (i % 4 ? L" " : L"\r\n");
  const Bytes encoded = shiftJis->GetBytes(text);
  // Shows first that the text survives the code page, so a later difference can only come from
  // reading in blocks.
  ASSERT_EQ(shiftJis->GetString(encoded), text);
  ExpectWholeDecodingAtEveryBlockSize(shiftJis.get(), std::string(encoded.begin(), encoded.end()), 10);
}

// UTF-7 is stateful: a run of base64 between "+" and its end may be cut by a
// block edge anywhere and must decode as if read whole.
TEST(StreamReaderBlocks, Utf7RunsCutByBlockEdgesDecodeAsIfReadWhole) {
  String text;
  for (int i = 0; text.size() < 600; ++i) {
    // The plus sign opens a run in UTF-7, so a literal one must be escaped and gives the reader a
    // very short sequence to cut.
    text += L"plain " + std::to_wstring(i) + L" \u00e9t\u00e9 1+1=2 ";
    if (i % 3 == 0) text += L"\r\n";
    // Forty characters and a surrogate pair are 42 units of 16 bits, 672 bits, which make a run of
    // 112 base64 characters.
    if (i % 5 == 0) text += String(40, L'\u65e5') + L"\U0001F600\r";
  }
  const Bytes encoded = TEncoding::UTF7()->GetBytes(text);
  const std::string bytes(encoded.begin(), encoded.end());
  ASSERT_EQ(Narrow(TEncoding::UTF7()->GetString(encoded)), Narrow(text));
  // The spread of 140 is wider than the longest run, so the first block edge travels further than
  // such a run is long.
  ExpectWholeDecodingAtEveryBlockSize(TEncoding::UTF7(), bytes, 140);
  // Runs ended by a character that is not base64 rather than by "-", a
  // lone "+" and a run that reaches the end of the stream.
  std::string handMade;
  while (handMade.size() < 400) handMade += "Hi +AGEAYgBj. there +AOk\r\n+-+ x+ZeVnLIqe";
  // The closing run of one copy has no end mark, so it continues into the base64 letters "Hi" of
  // the next copy and ends at the space. Only the last copy's run reaches the end of the stream.
  ExpectWholeDecodingAtEveryBlockSize(TEncoding::UTF7(), handMade, 140);
}

TEST(StreamReaderBlocks, MalformedBytesBecomeReplacementCharacters) {
  TProbeStream stream(
      "a\xFF"
      "b\r\nc");
  TStreamReader reader(&stream);
  // The good characters on both sides of the bad byte stay, and the line end after them is still
  // found.
  EXPECT_EQ(ReadAllLines(reader), (std::vector<String>{L"a\uFFFDb", L"c"}));
}

// Random bytes of up to 9000 with every encoding, with and without
// detection and at random block sizes: lines and text come out as one
// decoding of all bytes, bytes that decode to no character as replacement
// characters, never an error.
TEST(StreamReaderRandomBytes, ReadAsOneDecodingOfAllBytesWithoutError) {
  const std::unique_ptr<TEncoding> shiftJis = TEncoding::GetEncoding(932);
  const TEncoding* const encodings[] = {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode(),
                                        TEncoding::UTF7(), TEncoding::Default(), shiftJis.get()};
  // A constant seed repeats the same byte strings in each run.
  std::mt19937 random(20240902);
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = OrnTest::RandomTextBytes(random, 9000);
    const bool detect = round % 2 == 0;
    // Gives sizes from 128 to 427, so the requested size is never below the reader's minimum.
    const int bufferSize = 128 + static_cast<int>(random() % 300);
    for (const TEncoding* given : encodings) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", code page " << given->CodePage() << ", "
                                      << bytes.size() << " bytes, block " << bufferSize);
      const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      // Left null for detection, so that the call below chooses the encoding and falls back on the
      // given one when it finds no mark.
      const TEncoding* encoding = detect ? nullptr : given;
      // Yields the number of leading bytes to leave out of the reference decoding. Without
      // detection only the given encoding's own preamble counts, as in the reader.
      const std::size_t preamble = detect ? TEncoding::GetBufferEncoding(data, encoding, given)
                                          : (given->StartsWithPreamble(data) ? given->Preamble().size() : 0);
      // Wine drops a UTF-7 run cut short by the end after other text, but
      // names nothing for one alone, which decoding then makes a replacement
      // character: read in blocks, such a run may stand alone.
      const bool wholeIsExact = encoding->CodePage() != CP_UTF7;
      try {
        const String whole = encoding->GetString(data.subspan(preamble));
        TProbeStream lineStream(bytes);
        TOrnStreamReader lineReader(&lineStream, given, detect, bufferSize);
        const std::vector<String> lines = ReadAllLines(lineReader);
        if (wholeIsExact) {
          // Bytes that hold nothing but a preamble decode to an empty text, for which
          // ExpectedLines gives no line but the reader gives one empty line.
          ASSERT_EQ(lines, whole.empty() && !bytes.empty() ? std::vector<String>{L""} : ExpectedLines(whole));
        }
        EXPECT_EQ(lineReader.CurrentEncoding(), encoding);
        TProbeStream wholeStream(bytes);
        TOrnStreamReader wholeReader(&wholeStream, given, detect, bufferSize);
        const String text = wholeReader.ReadToEnd();
        if (wholeIsExact) {
          ASSERT_EQ(Narrow(text), Narrow(whole));
        }
      } catch (const Rtl::Exception& e) {
        // Names the class and message of the error together with the trace of the round, which an
        // escaping exception would not do as clearly.
        FAIL() << Narrow(String(e.ClassName()) + L": " + e.Message());
      }
    }
  }
}

TEST(StreamReaderEnd, EmptyStreamEndsAtOnce) {
  TProbeStream stream("");
  TStreamReader reader(&stream);
  EXPECT_TRUE(reader.EndOfStream());
  // At the end the character calls answer -1 while the text calls answer an empty string. Read
  // into a buffer also answers -1, not a count of 0.
  EXPECT_EQ(reader.Peek(), -1);
  EXPECT_EQ(reader.Read(), -1);
  EXPECT_EQ(reader.ReadLine(), L"");
  EXPECT_EQ(reader.ReadToEnd(), L"");
  wchar_t buffer[4];
  EXPECT_EQ(reader.Read(buffer, 0, 4), -1);
}

TEST(StreamReaderEnd, PreambleOnlyStreamEndsAfterOneEmptyLine) {
  TProbeStream stream("\xEF\xBB\xBF");
  TStreamReader reader(&stream);
  // The stream does hold bytes, so the end is not reported until the one empty line has been
  // taken.
  EXPECT_FALSE(reader.EndOfStream());
  EXPECT_EQ(reader.ReadLine(), L"");
  EXPECT_TRUE(reader.EndOfStream());
}

TEST(StreamReaderCharacters, PeekReadAndReadBlock) {
  TProbeStream stream("abcdef");
  TStreamReader reader(&stream);
  EXPECT_EQ(reader.Peek(), 'a');
  // Peek does not consume, so it repeats its answer and the following Read still gets the same
  // character.
  EXPECT_EQ(reader.Peek(), 'a');
  EXPECT_EQ(reader.Read(), 'a');
  wchar_t buffer[5] = {L'-', L'-', L'-', L'-', L'-'};
  // The second argument is an index into the buffer: three characters go to places 1 to 3 and the
  // dashes at both ends must survive.
  EXPECT_EQ(reader.ReadBlock(buffer, 1, 3), 3);
  EXPECT_EQ(String(buffer, 5), L"-bcd-");
  // Five are asked for and two are left, so the count returned is what tells how much of the
  // buffer is new.
  EXPECT_EQ(reader.Read(buffer, 0, 5), 2);
  EXPECT_EQ(String(buffer, 2), L"ef");
  EXPECT_EQ(reader.Read(), -1);
  // Index 3 plus count 3 needs six places and the buffer has five; the range is checked although
  // the stream has already ended.
  EXPECT_THROW(reader.Read(buffer, 3, 3), Rtl::EArgumentOutOfRangeException);
}

TEST(StreamReaderCharacters, ReadCollectsBlocksUntilCountIsMet) {
  const std::string bytes(1000, 'q');
  TProbeStream stream(bytes);
  TStreamReader reader(&stream, TEncoding::UTF8(), false, 128);
  std::vector<wchar_t> buffer(1000);
  // Seven hundred characters need at least six blocks of 128, since five give only 640.
  EXPECT_EQ(reader.Read(buffer, 0, 700), 700);
  // Characters decoded beyond the first 700 must be kept for this call, or the total would fall
  // short of 1000.
  EXPECT_EQ(reader.Read(buffer, 700, 300), 300);
  EXPECT_EQ(String(buffer.begin(), buffer.end()), String(1000, L'q'));
}

TEST(StreamReaderPosition, RewindSkipsTheDetectedPreamble) {
  TProbeStream stream(
      std::string("\xFF\xFE"
                  "A\0B\0",
                  6));
  TStreamReader reader(&stream);
  EXPECT_EQ(reader.ReadToEnd(), L"AB");
  // The encoding is known by now, so the second pass has to skip the mark again without detecting
  // it, or the mark would show up as a character.
  reader.Rewind();
  EXPECT_EQ(reader.ReadToEnd(), L"AB");
  EXPECT_EQ(reader.CurrentEncoding(), TEncoding::Unicode());
}

TEST(StreamReaderPosition, RewindBeforeDetectionDetectsAgain) {
  TProbeStream stream(
      std::string("\xFF\xFE"
                  "A\0",
                  4));
  // The reader is created with the stream behind the mark; reading from here would miss it, and
  // only Rewind brings it back into view.
  stream.SetPosition(2);
  TStreamReader reader(&stream);
  reader.Rewind();
  EXPECT_EQ(reader.ReadToEnd(), L"A");
  EXPECT_EQ(reader.CurrentEncoding(), TEncoding::Unicode());
}

TEST(StreamReaderPosition, DiscardBufferedDataDropsDecodedCharacters) {
  TProbeStream stream("first\r\nsecond");
  TStreamReader reader(&stream);
  EXPECT_EQ(reader.Peek(), 'f');
  reader.DiscardBufferedData();
  EXPECT_TRUE(reader.EndOfStream());  // the one block was read already
  // Offset 7 is the length of "first" and its CR LF. The reader has met the end by now, so the
  // move of the stream is followed by another discard to make it read from the new place.
  stream.SetPosition(7);
  reader.DiscardBufferedData();
  EXPECT_EQ(reader.ReadLine(), L"second");
}

TEST(StreamReaderOwnership, CloseFreesOnlyAnOwnedStream) {
  bool destroyed = false;
  // Never deleted by the test itself: the second reader takes it over and frees it.
  auto* stream = new TProbeStream("text", &destroyed);
  {
    TStreamReader reader(stream);
    reader.Close();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(reader.BaseStream(), nullptr);
    // After Close the reader answers as at the end of a stream; it does not raise.
    EXPECT_EQ(reader.ReadLine(), L"");
    EXPECT_EQ(reader.Peek(), -1);
    EXPECT_TRUE(reader.EndOfStream());
  }
  EXPECT_FALSE(destroyed);
  {
    // The first reader was closed before it read anything, so the stream is still at its start.
    TStreamReader reader(stream);
    // From here the stream belongs to the reader and dies with it at the end of the block.
    reader.OwnStream();
    EXPECT_EQ(reader.ReadToEnd(), L"text");
  }
  EXPECT_TRUE(destroyed);
}

TEST(StreamReaderErrors, StreamErrorPassesAndBufferedTextStays) {
  TProbeStream stream("one\r\n" + std::string(300, 't'));
  // The first block of 128 bytes arrives, with the first line and 123 of the letters; the second
  // read raises.
  stream.FailFromRead = 2;
  TStreamReader reader(&stream, TEncoding::UTF8(), true, 128);
  EXPECT_EQ(reader.ReadLine(), L"one");
  EXPECT_THROW(reader.ReadToEnd(), Rtl::EReadError);
  // What was decoded before the error is not lost and can still be read.
  EXPECT_EQ(reader.Peek(), 't');
}

TEST(StreamReaderErrors, DecodingErrorPasses) {
  TProbeStream stream("abc");
  // Making the encoding for this code page succeeds; the error appears only when bytes are decoded
  // with it.
  const std::unique_ptr<TEncoding> unknown = TEncoding::GetEncoding(5);
  TOrnStreamReader reader(&stream, unknown.get(), true);
  EXPECT_THROW(reader.ReadLine(), Rtl::EOSError);
}

}  // namespace
