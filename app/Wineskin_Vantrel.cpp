// The program: start the units, run the launcher's main flow, shut down.
#include "LauncherMainFlow.h"
#include "RunWithUnits.h"
#include "runtime/win32/WinApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return Launcher::RunWithUnits(&Launcher::RunMainFlow); }
