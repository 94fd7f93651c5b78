// Routes an application's own new and delete through the allocation tracker (CMemoryManager).
//
// Include this header last, after every other header, in the .cpp files whose allocations should be tracked:
// it redefines `new` and `delete` as macros that pass the source position, which would break headers included
// after it. Blocks allocated in those files are recorded with their file and line; releases are checked for the
// matching form. Deletes elsewhere in the program pass through the tracker too and are freed directly when it
// does not know the block. A mismatched delete raises CBadDelete from a delete operator, which cannot throw, so
// it ends the program through the terminate handler with the tracker's message.
//
// This header is not part of <Orna/Orna.h>: tracking is an opt-in for debugging.
#pragma once

#include <Orna/OrnaMemoryManager.h>

#include <cstddef>
#include <cstdlib>
#include <new>

inline void* operator new(std::size_t size, const char* file, int line)
{
    return Orna::CMemoryManager::Instance().Allocate(static_cast<unsigned int>(size), file, line, false);
}

inline void* operator new[](std::size_t size, const char* file, int line)
{
    return Orna::CMemoryManager::Instance().Allocate(static_cast<unsigned int>(size), file, line, true);
}

// Called when a constructor throws during a tracked new.
inline void operator delete(void* ptr, const char*, int) noexcept
{
    Orna::CMemoryManager::FreeFromOperator(ptr, false);
}

inline void operator delete[](void* ptr, const char*, int) noexcept
{
    Orna::CMemoryManager::FreeFromOperator(ptr, true);
}

// The replacement allocation and deallocation functions; weak, so that every file including this header may
// define them. Untracked blocks come from malloc as well, so that a release the tracker does not know can always
// be given back with free.
__attribute__((weak)) void* operator new(std::size_t size)
{
    if (void* ptr = std::malloc(size ? size : 1))
        return ptr;
    throw std::bad_alloc();
}

__attribute__((weak)) void* operator new[](std::size_t size)
{
    if (void* ptr = std::malloc(size ? size : 1))
        return ptr;
    throw std::bad_alloc();
}

__attribute__((weak)) void operator delete(void* ptr) noexcept
{
    Orna::CMemoryManager::FreeFromOperator(ptr, false);
}

__attribute__((weak)) void operator delete[](void* ptr) noexcept
{
    Orna::CMemoryManager::FreeFromOperator(ptr, true);
}

__attribute__((weak)) void operator delete(void* ptr, std::size_t) noexcept
{
    Orna::CMemoryManager::FreeFromOperator(ptr, false);
}

__attribute__((weak)) void operator delete[](void* ptr, std::size_t) noexcept
{
    Orna::CMemoryManager::FreeFromOperator(ptr, true);
}

#define new new (__FILE__, __LINE__)
#define delete Orna::CMemoryManager::Instance().NextDelete(__FILE__, __LINE__), delete
