// TPixelBytes: the bytes of a picture's pixels, as CImage keeps them and as the image loader's decoders write them.
//
// A std::vector of bytes whose allocator leaves new bytes uninitialised where the standard one clears them:
// TPixelBytes(Count) and resize(Count) give bytes of no defined value, for a writer that sets every one of them
// before anything reads them (a decoder filling a picture then touches its memory once, not twice), while
// TPixelBytes(Count, 0) clears them. Copying such a vector whole goes byte by byte: copy its bytes with memcpy.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Orna {

// The standard allocator's memory, with elements made without a value default-initialised: for bytes, left as the
// memory holds them.
template <class T>
class CDefaultInitAllocator
{
public:
    typedef T value_type;

    CDefaultInitAllocator() = default;
    template <class U>
    CDefaultInitAllocator(const CDefaultInitAllocator<U>&)
    {
    }

    T* allocate(std::size_t Count) { return std::allocator<T>().allocate(Count); }
    void deallocate(T* Elements, std::size_t Count) { std::allocator<T>().deallocate(Elements, Count); }

    // Elements made with a value are constructed from it as usual; this is the one made without.
    template <class U>
    void construct(U* Element)
    {
        ::new (static_cast<void*>(Element)) U;
    }
};

template <class T, class U>
bool operator==(const CDefaultInitAllocator<T>&, const CDefaultInitAllocator<U>&)
{
    return true;
}

template <class T, class U>
bool operator!=(const CDefaultInitAllocator<T>&, const CDefaultInitAllocator<U>&)
{
    return false;
}

typedef std::vector<unsigned char, CDefaultInitAllocator<unsigned char>> TPixelBytes;

} // namespace Orna
