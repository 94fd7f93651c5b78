// Hardware buffers: IBufferBase, the render system's buffer of a fixed number of elements, and CBuffer<T>,
// the engine's typed, shared handle on one.
//
// Render systems create buffers (IRenderSystem::CreateVertexBuffer / CreateIndexBuffer) with undefined contents;
// the engine fills them between Lock and Unlock and binds them for drawing. The last CBuffer handle to let go
// deletes the buffer. Buffers must not outlive the render system that made them.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaSmartPtr.h>

#include <algorithm>

namespace Orna {

// Lock flags; 0 means read and write. The last two are hints for write-only locks, which other locks ignore.
enum TLockFlags
{
    LOCK_READONLY = 1,
    LOCK_WRITEONLY = 2, // takes precedence when both are set
    // Nothing of the buffer's contents is needed any more: the render system may give it fresh storage rather
    // than wait for the draws that still read the old one.
    LOCK_DISCARD = 4,
    // The caller writes only bytes that no draw issued so far reads, so the lock need not wait for any.
    LOCK_NOOVERWRITE = 8
};

class ORNA_EXPORT IBufferBase
{
public:
    virtual ~IBufferBase() = default;

    // The bytes of the buffer, `offset` bytes in; `size` 0 means the rest. Valid until Unlock. A range beyond the
    // buffer fails an assertion; a lock the render system cannot give raises its exception, never a null result.
    virtual void* Lock(unsigned long offset, unsigned long size, unsigned long flags) = 0;
    virtual void Unlock() = 0;

    unsigned long GetCount() const { return m_Count; }

protected:
    explicit IBufferBase(unsigned long count) : m_Count(count) {}
    IBufferBase(const IBufferBase&) = default;
    IBufferBase& operator=(const IBufferBase&) = default;

    unsigned long m_Count;
};

template <class T>
class ORNA_EXPORT CBuffer
{
public:
    CBuffer() = default;
    // Adopts a new buffer.
    CBuffer(IBufferBase* buffer) : m_Buffer(buffer) {}

    // Copies `count` elements into the buffer from its start, with one lock; more than GetCount() fails the
    // assertion and writes nothing.
    void Fill(const T* pData, unsigned long count)
    {
        ORNA_ASSERT(pData != NULL);
        ORNA_ASSERT(count <= GetCount());
        T* destination = Lock(0, 0, 0);
        std::copy(pData, pData + count, destination);
        Unlock();
    }

    // `offset` and `size` are in bytes, `size` 0 meaning the rest; a range beyond the buffer's GetCount()
    // elements fails the assertion, and so does a render system that gives no memory.
    T* Lock(unsigned long offset = 0, unsigned long size = 0, unsigned long flags = 0)
    {
        const unsigned long bytes = GetCount() * sizeof(T);
        ORNA_ASSERT(offset <= bytes && size <= bytes - offset);
        void* locked = m_Buffer->Lock(offset, size, flags);
        ORNA_ASSERT(locked != NULL);
        return static_cast<T*>(locked);
    }

    void Unlock() { m_Buffer->Unlock(); }

    // The raw buffer, for IRenderSystem::SetVB and SetIB; null for an empty handle.
    IBufferBase* GetBuffer() const { return m_Buffer; }
    unsigned long GetCount() const { return m_Buffer->GetCount(); }

private:
    CSmartPtr<IBufferBase> m_Buffer;
};

} // namespace Orna
