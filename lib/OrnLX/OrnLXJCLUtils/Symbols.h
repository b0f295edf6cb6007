// Names of code addresses from the program's debug information, read through
// DbgHelp on first use (not at start-up: reading it costs far more than a
// start of the program).
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

enum class TCodeAddressKind {
  // Where a call returns to: named after the call instruction before it.
  ReturnAddress,
  // The address of an instruction itself (a fault).
  Instruction,
};

// "[address] Unit.Routine (Line n, "file")" when the line is known,
// "[address] Unit.Routine" when only the routine is, "[address]" otherwise;
// the address in upper-case hexadecimal of the pointer's width. Unit is the
// source file's name without folder and extension, or without line
// information the module's name. Safe on any thread; raises nothing but
// std::bad_alloc. A call made on a thread that is naming an address already
// (a fault or a raise inside DbgHelp reported there), or inside a
// TAddressesOnly, answers "[address]" without DbgHelp: DbgHelp serves one
// caller at a time, and that caller would wait for itself.
String CodeAddressText(const void* address, TCodeAddressKind kind);

// While one lives, CodeAddressText names nothing on this thread.
class TAddressesOnly {
 public:
  TAddressesOnly() noexcept;
  ~TAddressesOnly();
  TAddressesOnly(const TAddressesOnly&) = delete;
  TAddressesOnly& operator=(const TAddressesOnly&) = delete;
};

// Ends the DbgHelp session, if one was started. The next name starts another.
void ReleaseSymbols() noexcept;

}  // namespace Orn
