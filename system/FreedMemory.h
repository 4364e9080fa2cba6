#pragma once

// Has every thread allocate from the one heap the main thread uses. By
// default each thread that allocates gets a heap of its own (about 20 KiB in
// use each), though the threads Qt starts beside the main one do little. To be
// called first thing in main, before any thread starts.
void shareOneHeap();

// Gives the heap's free pages back to the system: start-up builds and drops
// more than the running program keeps, and the C library would hold it all.
// Only whole free pages go back: where Qt's font database has put a 16-byte
// record of its own between each two fonts' freed list entries (about 1.5 KiB
// each, one for every installed font), the pages under them stay.
void releaseFreedMemory();
