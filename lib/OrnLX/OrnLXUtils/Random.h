// Random numbers that any thread may draw.
#pragma once

namespace Orn {

// A pseudo-random number from 0 to 2147483646. The generator is seeded from
// the clock on the first call of the process. Calls are serialised on the
// utility unit's random lock (when the unit has started); a lock not acquired
// within 15000 ms raises ETimeoutException "Internal Error: The lock could not be acquired.".
int ThreadSafeRandom();

}  // namespace Orn
