// Shows that the checked build stops at undefined behaviour instead of
// carrying on: CheckedTraps overflow|index does one wrong thing and prints
// "trapped: ..." when the checks stopped it, "not trapped" when it went on.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "runtime/win32/WinApi.h"

namespace {

void Say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// The undefined-behaviour checks end in an illegal instruction.
LONG WINAPI OnException(EXCEPTION_POINTERS* info) {
  Say(info->ExceptionRecord->ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION ? "trapped: illegal instruction\n"
                                                                            : "other exception\n");
  std::_Exit(0);
}

// The library's assertions end in abort().
void OnAbort(int) {
  Say("trapped: library assertion\n");
  std::_Exit(0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::SetUnhandledExceptionFilter(&OnException);
  std::signal(SIGABRT, &OnAbort);
  if (argc != 2) return 2;
  volatile int large = 0x7FFFFFFF;
  volatile std::size_t index = 3;
  std::vector<int> three(3);
  if (std::wcscmp(argv[1], L"overflow") == 0) {
    std::printf("%d\n", large + static_cast<int>(index));
  } else if (std::wcscmp(argv[1], L"index") == 0) {
    std::printf("%d\n", three[index]);
  } else {
    return 2;
  }
  Say("not trapped\n");
  return 1;
}
