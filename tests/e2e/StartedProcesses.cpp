/*
 * Counts processes through a job object that the test program joins on the first call; child
 * processes normally inherit the job, so their own children count too.
 */
#include "e2e/StartedProcesses.h"

#include <stdexcept>

#include "runtime/win32/Unique.h"

namespace OrnTest {

namespace {

HANDLE TestJob() {
  static const Rtl::UniqueHandle job = [] {
    Rtl::UniqueHandle made(::CreateJobObjectW(nullptr, nullptr));
    if (!made || !::AssignProcessToJobObject(made.get(), ::GetCurrentProcess()))
      throw std::runtime_error("the test program could not join a job");
    return made;
  }();
  return job.get();
}

}  // namespace

DWORD StartedProcessCount() {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (!::QueryInformationJobObject(TestJob(), JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                   nullptr))
    throw std::runtime_error("the job's accounting could not be read");
  // Processes that have ended stay in this total, so a difference between two readings is what was
  // started.
  return accounting.TotalProcesses;
}

}  // namespace OrnTest
