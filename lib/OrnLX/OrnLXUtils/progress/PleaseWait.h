// "Please wait" brackets around long operations, per thread. Every progress
// indicator opens one when made and closes it when freed; a host program may
// take them over with its own hooks.
#pragma once

namespace Orn {

using TPleaseWaitHook = void (*)();

// The calling thread's hooks; when set they replace the depth counting.
TPleaseWaitHook& PleaseWaitBeginHook() noexcept;
TPleaseWaitHook& PleaseWaitEndHook() noexcept;
// Open waits of the calling thread.
int PleaseWaitDepth() noexcept;

// The begin hook when set; otherwise counts the wait, and the first one of
// the main thread of a console program writes the console line
// "Please Wait..." (a resource text). A failed write passes on and leaves
// the wait uncounted.
void BeginPleaseWait();
// The end hook when set; otherwise counts the wait as closed.
void EndPleaseWait();

}  // namespace Orn
