/*
 * Keeps a file open in a second process without sharing. The constructor creates two named events,
 * passes their names to the child and waits until the child has opened the file and set the first.
 * The destructor sets the second, which ends the child's wait, and then waits for the process to
 * end.
 */
#include "support/TestFileHolder.h"

#include <stdexcept>

#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestHangGuard.h"

// Args: path, name of the event to set once the file is open, name of the
// event that ends the hold.
ORN_TEST_CHILD(HoldFileWithoutSharing) {
  if (args.size() != 3) return 2;
  Rtl::UniqueHandle file(::CreateFileW(args[0].c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 3;
  Rtl::UniqueHandle ready(::OpenEventW(EVENT_MODIFY_STATE, FALSE, args[1].c_str()));
  Rtl::UniqueHandle release(::OpenEventW(SYNCHRONIZE, FALSE, args[2].c_str()));
  if (!ready || !release) return 4;
  ::SetEvent(ready.get());
  return ::WaitForSingleObject(release.get(), OrnTest::kHangGuardMs) == WAIT_OBJECT_0 ? 0 : 5;
}

namespace OrnTest {

namespace {

// The process id separates test processes, the counter the calls within one; a first holder in
// process 1234 gets OrnTestsHold_1234_1_ready and OrnTestsHold_1234_2_release.
String EventName(const wchar_t* role) {
  static LONG counter = 0;
  return L"OrnTestsHold_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
         std::to_wstring(::InterlockedIncrement(&counter)) + L"_" + role;
}

}  // namespace

FileHeldByChild::FileHeldByChild(const String& path) {
  const String readyName = EventName(L"ready");
  const String releaseName = EventName(L"release");
  Rtl::UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
  FRelease.reset(::CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str()));
  if (!ready || !FRelease) throw std::runtime_error("events for the file holder could not be made");

  String commandLine = ChildCommandLine(L"HoldFileWithoutSharing", {path, readyName, releaseName});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    throw std::runtime_error("the file holder could not be started");
  FChild = Rtl::UniqueProcessInfo::Adopt(info);

  // The process handle is there so that a child that exits early, with 3 when the file does not
  // open, ends the wait at once and not at the time limit.
  const HANDLE waitFor[] = {ready.get(), FChild.Process.get()};
  // The destructor does not run after a throw from the constructor, so a child that is merely late
  // is released here.
  if (::WaitForMultipleObjects(2, waitFor, FALSE, kHangGuardMs) != WAIT_OBJECT_0) {
    ::SetEvent(FRelease.get());
    throw std::runtime_error("the file holder did not open the file");
  }
}

FileHeldByChild::~FileHeldByChild() {
  ::SetEvent(FRelease.get());
  ::WaitForSingleObject(FChild.Process.get(), kHangGuardMs);
}

}  // namespace OrnTest
