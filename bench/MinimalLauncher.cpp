// The least a launcher can do: start the product it is given, in the
// product's folder, and end. The benchmark measures the real launcher
// against it.
//   MinimalLauncher.exe PRODUCT_PATH
#include <string>

#include "runtime/Unique.h"
#include "runtime/WinApi.h"

#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 2;
  const std::wstring product = argv[1];
  ::LocalFree(argv);
  std::wstring commandLine = L"\"" + product + L"\"";
  const std::wstring folder = product.substr(0, product.rfind(L'\\'));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        folder.c_str(), &startup, &info))
    return 1;
  Rtl::UniqueProcessInfo::Adopt(info);
  return 0;
}
