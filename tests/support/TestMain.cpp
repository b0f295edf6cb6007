// The test programs start the library units as the launcher does, so that the
// tests run under the same process-wide settings.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXCRC32.h"
#include "OrnLX/OrnLXUtils.h"
#include "core/OrnSysUtils.h"
#include "support/TestChild.h"
#include "support/TestRegistryRedirect.h"

int wmain(int argc, wchar_t** argv) {
  int exitCode = 0;
  // A child that the parent prepared a registry for reads it from the start.
  OrnTest::ApplyRegistryRedirect();
  Orn::OrnSysUtils::Initialize();
  Orn::OrnLXCRC32::Initialize();
  Orn::OrnLXUtils::Initialize();
  if (!OrnTest::RunSelectedChild(argc, argv, exitCode)) {
    ::testing::InitGoogleTest(&argc, argv);
    exitCode = RUN_ALL_TESTS();
  }
  Orn::OrnLXUtils::Finalize();
  Orn::OrnLXCRC32::Finalize();
  Orn::OrnSysUtils::Finalize();
  return exitCode;
}
