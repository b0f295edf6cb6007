// The end of a host shell, seen from Windows. Wine starts a host program
// without a process handle, but it hands the program, as its standard
// output, the host descriptor behind the start-up record's output handle when
// that handle has one. A socket has (an anonymous pipe has not: Wine keeps
// its pipes inside its server). So the runner gives the shell one end of a
// loopback connection and keeps the other: end of file there means the shell
// has ended, whatever ended it.
#pragma once

#include <memory>
#include <string>

#include "runtime/win32/UniqueSocket.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

class TScriptLifeline {
 public:
  // A connected pair on the loopback interface, or null where the host
  // gives none (no Winsock, no loopback); nothing is raised. The connection
  // is given about a second; once the loopback has failed, every later
  // call of the process answers null at once.
  static std::unique_ptr<TScriptLifeline> TryMake();

  TScriptLifeline(const TScriptLifeline&) = delete;
  TScriptLifeline& operator=(const TScriptLifeline&) = delete;

  // The shell's end, for the start-up record's standard output. Not
  // inheritable: Wine passes it to a host program without inheritance.
  HANDLE ShellEnd() const noexcept { return reinterpret_cast<HANDLE>(FShellEnd.get()); }
  // Closes this process's copy of the shell's end once the shell has
  // started: from then on only the shell holds it.
  void ReleaseShellEnd() noexcept { FShellEnd.reset(); }

  // Waits up to ms for what the shell writes, keeping it; true once the
  // shell's end is closed (end of file, or the connection broken).
  bool WaitForEnd(DWORD ms);
  bool Ended() const noexcept { return FEnded; }
  // What the shell wrote so far, as bytes.
  const std::string& Received() const noexcept { return FReceived; }

 private:
  TScriptLifeline(Rtl::UniqueSocket runnerEnd, Rtl::UniqueSocket shellEnd) noexcept;
  void Drain();

  Rtl::UniqueSocket FRunnerEnd;
  Rtl::UniqueSocket FShellEnd;
  std::string FReceived;
  bool FEnded = false;
};

}  // namespace Orn
