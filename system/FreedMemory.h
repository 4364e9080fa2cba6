#pragma once

// Gives the heap's free pages back to the system: start-up builds and drops
// far more than the running program keeps (the font database above all, about
// 1.2 KiB for each installed font), and the C library would hold it all.
void releaseFreedMemory();
