/*
 * Makes matched, leaked and mismatched allocations with plain new and delete, which the tracking
 * header routes through the tracker for this file.
 */
#include "TrackedAllocations.h"

#include <Orna/OrnaMemoryTracking.h>

void AllocateAndReleaseBoth()
{
    int* single = new int(1);
    delete single;
    int* array = new int[3];
    delete[] array;
}

void LeakOneInteger()
{
    new int(2);
}

void DeleteArrayAsSingle()
{
    int* array = new int[3];
    // The mismatch is the point of this case.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
    delete array;
#pragma GCC diagnostic pop
}
