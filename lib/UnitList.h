// The library units in the order the program starts them, and the starter
// that shuts down, in reverse order, exactly the units that began to start,
// their threads stopped first. The program, the test programs and the
// benchmarks start their units through this one list.
#pragma once

#include <cstddef>
#include <span>

namespace Orn {

struct TUnit {
  const wchar_t* Name;
  void (*Initialize)();
  // Also runs after a start-up that raised half-way, to undo what it did.
  void (*Finalize)() noexcept;
  // Stops the unit's threads before any unit shuts down, since they may use
  // what any unit frees; null for a unit that runs none.
  void (*StopThreads)() noexcept = nullptr;
};

// OrnSysUtils, OrnLXJCLUtils, OrnLXClasses, OrnLXCRC32, then OrnLXUtils.
std::span<const TUnit> ProgramUnits() noexcept;

class TUnitStarter {
 public:
  explicit TUnitStarter(std::span<const TUnit> units) noexcept : FUnits(units) {}
  TUnitStarter(const TUnitStarter&) = delete;
  TUnitStarter& operator=(const TUnitStarter&) = delete;
  // Stops the units that are still started.
  ~TUnitStarter() { StopAll(); }

  // Starts the units in order. An error of a unit's start-up passes on; that
  // unit counts as started (its shutdown undoes what it began), those after
  // it do not start.
  void StartAll();
  // Runs the StopThreads step of every started unit, the last started first,
  // then shuts the units down in the same order. Calling it again does
  // nothing.
  void StopAll() noexcept;

 private:
  std::span<const TUnit> FUnits;
  std::size_t FStarted = 0;
};

}  // namespace Orn
