// The system unit's shutdown and start-up. The test program has started the
// unit as the launcher does.
#include <gtest/gtest.h>

#include "core/OrnSysUtils/Startup.h"
#include "core/OrnSysUtils/Unit.h"
#include "runtime/DelayLoad.h"
#include "runtime/TextConvert.h"

namespace {

TEST(UnitShutdown, UndoesTheAdjustmentsAndStartUpRedoesThem) {
  Orn::OrnSysUtils::Finalize();
  const Rtl::CodePageDecoder decoderAfterShutdown = Rtl::CurrentDecoder();
  const Rtl::DelayLoadFailureHook hookAfterShutdown = Rtl::DliFailureHook();
  Orn::OrnSysUtils::Initialize();
  EXPECT_EQ(decoderAfterShutdown, &Rtl::DefaultDecoder);
  EXPECT_EQ(hookAfterShutdown, nullptr);
  EXPECT_EQ(Rtl::CurrentDecoder(), &Orn::LenientCodePageToWide);
  EXPECT_EQ(Rtl::DliFailureHook(), &Orn::DelayedLoadFailure);
}

}  // namespace
