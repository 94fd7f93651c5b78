// How the C library's heap should behave under a software GL driver.
//
// Mesa's software rasteriser allocates the bins of every frame afresh, megabytes of blocks under the C library's
// mmap threshold, and frees them when the frame is presented. With glibc's default thresholds the freed top of
// the heap is handed back to the system after each frame and taken again in the next, so every frame faults in
// and clears those pages anew (a fifth of the main thread's time on a 20k-triangle frame). Called once, at the
// GL start-up, it lets the heap keep that much memory and serves large blocks from it as well.
#pragma once

namespace Orna {

void KeepFrameMemoryInHeap();

} // namespace Orna
