// The system unit's shutdown and start-up. The test program has started the
// unit as the launcher does.
#include <gtest/gtest.h>

#include "core/OrnClasses.h"
#include "core/OrnSysUtils/Startup.h"
#include "core/OrnSysUtils/Unit.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/DelayLoad.h"
#include "runtime/text/Encoding.h"
#include "support/TestStreams.h"

namespace {

using Orn::String;
using OrnTest::StreamOf;
using Words = std::vector<String>;

// Shuts the system unit down for a scope and starts it again at its end,
// whatever the test asserted in between.
class TUnitPause {
 public:
  TUnitPause() { Orn::OrnSysUtils::Finalize(); }
  ~TUnitPause() { Orn::OrnSysUtils::Initialize(); }
  TUnitPause(const TUnitPause&) = delete;
  TUnitPause& operator=(const TUnitPause&) = delete;
};

const wchar_t kNoMapping[] = L"No mapping for the Unicode character exists in the target multi-byte code page";

template <typename Action>
String EncodingErrorOf(Action action) {
  try {
    action();
  } catch (const Rtl::EEncodingError& e) {
    return e.Message();
  }
  return L"(no EEncodingError)";
}

// Without the unit, UTF-8 decoding is the class library's strict one:
// malformed input is refused, whole texts decode as ever. The start-up makes
// it lenient again.
TEST(UnitShutdown, MakesUtf8DecodingStrictAndStartUpLenientAgain) {
  const std::string malformed =
      "a\xFF"
      "b\r\n";
  {
    TUnitPause pause;
    EXPECT_EQ(EncodingErrorOf([&] { Rtl::TEncoding::UTF8()->GetString(malformed.data(), malformed.size()); }),
              kNoMapping);
    EXPECT_EQ(Rtl::TEncoding::UTF8()->GetString("caf\xC3\xA9", 5), L"caf\u00e9");
    EXPECT_EQ(EncodingErrorOf([&] {
                Orn::TOrnStringList list;
                list.LoadFromStream(*StreamOf(malformed), Rtl::TEncoding::UTF8());
              }),
              kNoMapping);
    // A cut-off sequence at the very end is malformed too.
    EXPECT_EQ(EncodingErrorOf([&] {
                auto stream = StreamOf("ok\r\n\xE2\x82");
                Orn::TStreamReader reader(stream.get());
                reader.ReadToEnd();
              }),
              kNoMapping);
  }
  EXPECT_EQ(Rtl::TEncoding::UTF8()->GetString(malformed.data(), malformed.size()), L"a\uFFFDb\r\n");
  Orn::TOrnStringList list;
  list.LoadFromStream(*StreamOf(malformed), Rtl::TEncoding::UTF8());
  EXPECT_EQ(list.ToArray(), (Words{L"a\uFFFDb"}));
}

TEST(UnitShutdown, RemovesTheDelayLoadHookAndStartUpSetsItAgain) {
  Rtl::DelayLoadFailureHook hookAfterShutdown = nullptr;
  {
    TUnitPause pause;
    hookAfterShutdown = Rtl::DliFailureHook();
  }
  EXPECT_EQ(hookAfterShutdown, nullptr);
  EXPECT_EQ(Rtl::DliFailureHook(), &Orn::DelayedLoadFailure);
}

}  // namespace
