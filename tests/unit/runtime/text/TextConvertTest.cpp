// The one conversion between code-page bytes and UTF-16, and the decoding
// routine every decoding in the process goes through.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

// U+00E9, U+20AC and U+1F600 (a surrogate pair) in UTF-8 and UTF-16.
const std::string kUtf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
// Five UTF-16 units, as the last character takes two, against ten bytes in kUtf8.
const String kWide = L"a\u00E9\u20AC\U0001F600";

TEST(TextConvert, Utf8RoundTripsEveryPlane) {
  EXPECT_EQ(Rtl::Utf8ToWide(kUtf8), kWide);
  EXPECT_EQ(Rtl::WideToUtf8(kWide), kUtf8);
  EXPECT_EQ(Rtl::WideToCodePageByteCount(CP_UTF8, kWide), kUtf8.size());
  EXPECT_EQ(Rtl::Utf8ToWide(""), L"");
}

// The capacity counts wchar_t units: 8 hold the five units of kWide, 2 do not. The text is taken
// from the buffer by the returned count, so the test does not depend on a terminator.
TEST(TextConvert, TooSmallABufferRaisesInsufficientBuffer) {
  wchar_t buffer[8];
  EXPECT_EQ(Rtl::CodePageToWideInto(CP_UTF8, kUtf8.data(), kUtf8.size(), buffer, 8), kWide.size());
  EXPECT_EQ(String(buffer, kWide.size()), kWide);
  const OrnTest::Raised<Rtl::EOSError> raised(
      [&] { Rtl::CodePageToWideInto(CP_UTF8, kUtf8.data(), kUtf8.size(), buffer, 2); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// Only a nonzero code is asked for, in each direction; which one it is stays open.
TEST(TextConvert, AnUnknownCodePageRaisesTheOSError) {
  const OrnTest::Raised<Rtl::EOSError> decoding([] { Rtl::CodePageToWide(5, "abc"); });
  EXPECT_NE(decoding.ErrorCode(), 0u);
  const OrnTest::Raised<Rtl::EOSError> encoding([] { Rtl::WideToCodePage(5, L"abc"); });
  EXPECT_NE(encoding.ErrorCode(), 0u);
}

int gDecoderCalls = 0;

// Counts the call and hands it on to the default routine, so text decoded while this one is
// installed comes out as usual.
int CountingDecoder(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                    int destLength) {
  ++gDecoderCalls;
  return Rtl::DefaultDecoder(codePage, flags, source, sourceLength, dest, destLength);
}

TEST(TextConvertDecoder, EveryDecodingGoesThroughTheCurrentRoutine) {
  const Rtl::CodePageDecoder saved = Rtl::CurrentDecoder();
  Rtl::SetDecoder(&CountingDecoder);
  gDecoderCalls = 0;
  const String text = Rtl::Utf8ToWide(kUtf8);
  const int calls = gDecoderCalls;
  // Put back before the checks, because the routine is shared state and later tests would
  // otherwise still decode through the counting one.
  Rtl::SetDecoder(saved);
  EXPECT_EQ(text, kWide);
  EXPECT_GT(calls, 0);
  // Asked for strictness, the default routine refuses malformed input.
  wchar_t buffer[4];
  // The byte 0xFF cannot occur in UTF-8, so with the strict flag the result is 0 and the last
  // error holds the reason.
  EXPECT_EQ(Rtl::DefaultDecoder(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, buffer, 4), 0);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

}  // namespace
