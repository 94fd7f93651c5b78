#include "OrnaOGLHeap.h"

// Defines __GLIBC__ where the C library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Orna {

namespace {

// Blocks below this come from the heap; glibc takes at most 32 MiB here on 64-bit machines.
const int MMAP_THRESHOLD = 32 * 1024 * 1024;
// The free memory the heap keeps at its top before it gives any back.
const int TRIM_THRESHOLD = 64 * 1024 * 1024;

} // namespace

void KeepFrameMemoryInHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
#endif
}

} // namespace Orna
