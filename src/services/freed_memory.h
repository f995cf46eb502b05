// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::services {

// From now on every block the heap takes back is overwritten at once (glibc's M_PERTURB, which
// serves every library of the process, Qt's own heap too), so that a text whose strings are
// freed leaves none of its bytes behind them. Called first thing in main().
void overwriteFreedMemory();

// Overwrites the freed blocks that the calling thread's heap cache still keeps as they were,
// and gives the pages of freed heap memory back to the system, which gives them back zeroed:
// at the lock, once the document's text is gone.
void scrubFreedMemory();

}  // namespace kestrelle::services
