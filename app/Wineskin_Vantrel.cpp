// The program: start the units, run the launcher's main flow, shut down.
#include "LauncherMainFlow.h"
#include "ProgramUnits.h"
#include "runtime/WinApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return Launcher::RunWithUnits(&Launcher::RunMainFlow);
}
