#pragma once

// Allocations made in a file that includes the tracking header.
void AllocateAndReleaseBoth();
void LeakOneInteger();
void DeleteArrayAsSingle();
