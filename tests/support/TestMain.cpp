// The test programs start the library units as the launcher does, so that the
// tests run under the same process-wide settings.
#include <gtest/gtest.h>

#include "UnitList.h"
#include "support/TestChild.h"
#include "support/TestRegistryRedirect.h"

int wmain(int argc, wchar_t** argv) {
  int exitCode = 0;
  // A child that the parent prepared a registry for reads it from the start.
  OrnTest::ApplyRegistryRedirect();
  Orn::TUnitStarter units(Orn::ProgramUnits());
  units.StartAll();
  if (!OrnTest::RunSelectedChild(argc, argv, exitCode)) {
    ::testing::InitGoogleTest(&argc, argv);
    exitCode = RUN_ALL_TESTS();
  }
  units.StopAll();
  return exitCode;
}
