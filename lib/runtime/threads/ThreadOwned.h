// One object per thread, made on the thread's first use and freed when that
// thread ends (the main thread's when the process ends).
//
// Not thread_local: this toolchain keeps thread_local values in emulated
// storage that a thread frees at its end before it runs their destructors.
// Those then work on freed memory, see none of the thread's other
// thread_local values, and can leave the threads library's key lock taken,
// so that the process hangs in its exit. The callback of fiber-local
// storage runs earlier in a thread's end, while all of that is still there.
#pragma once

#include <memory>

#include "runtime/errors/Exceptions.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

template <typename T>
class TThreadOwned {
 public:
  // Takes a fiber-local slot; none left raises EOSError. The slot is never
  // given back: giving it back frees every thread's object on the thread
  // that does it, while their own threads may still use them. So make one
  // of these for the whole process (a function's static).
  TThreadOwned() : FSlot(::FlsAlloc(&Free)) {
    if (FSlot == FLS_OUT_OF_INDEXES) RaiseLastOSError();
  }
  TThreadOwned(const TThreadOwned&) = delete;
  TThreadOwned& operator=(const TThreadOwned&) = delete;

  // The calling thread's object, made now if it has none.
  T& Get() {
    if (T* existing = Find()) return *existing;
    auto made = std::make_unique<T>();
    if (!::FlsSetValue(FSlot, made.get())) RaiseLastOSError();
    return *made.release();
  }

  // The calling thread's object, or null.
  T* Find() const noexcept { return static_cast<T*>(::FlsGetValue(FSlot)); }

 private:
  static void WINAPI Free(void* object) noexcept { delete static_cast<T*>(object); }

  DWORD FSlot;
};

}  // namespace Rtl
