// Patching routines in memory: the start of a routine is overwritten with a
// jump to a replacement. Used only while the program starts and shuts down,
// when no other thread runs the routines being patched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Orn {

// The most bytes a redirect overwrites: on x86_64 a replacement beyond the
// reach of a 32-bit relative jump needs a 14-byte absolute jump.
inline constexpr std::size_t cMaxPatchBytes = 14;

// What a redirect overwrote, so that RestoreFunction can put it back.
struct TRedirectRecord {
  void* Address = nullptr;  // the patched routine; null while not redirected
  std::size_t Count = 0;    // how many bytes were overwritten (and saved)
  std::array<std::uint8_t, cMaxPatchBytes> Saved{};
};

// Overwrites the start of routine with a jump to replacement, permanently,
// through WriteProcessMemory; answers whether the write succeeded. Raises
// EOrnInternalError when called from a library loaded into another program.
bool HookFunction(void* routine, void* replacement);

// Redirects routine to replacement. When routine is an import stub (an
// indirect jump through a pointer), the routine it jumps to is patched
// instead. With a record that already holds an address nothing is done; a
// given record receives the address and the overwritten bytes. A protection
// change that fails raises EOSError.
void RedirectFunction(void* routine, void* replacement, TRedirectRecord* record);

// Puts back what the redirect of record overwrote and clears the record.
// Nothing happens for a clear record. A protection change that fails raises EOSError.
void RestoreFunction(TRedirectRecord& record);

}  // namespace Orn
