/*
 * Keeps glibc's malloc footprint small.
 */
#include "system/FreedMemory.h"

#include <malloc.h>

void shareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

void releaseFreedMemory()
{
    // Zero padding keeps no extra slack atop the heap.
    malloc_trim(0);
}
