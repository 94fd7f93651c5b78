// COGLVertexBuffer and COGLIndexBuffer: hardware buffers kept in OpenGL buffer objects.
//
// The render system creates them (CreateVB, CreateIB) with storage for every element and no contents, and hands
// them its state cache, through which they bind themselves. A plain Lock maps the whole buffer object and returns
// the mapping at the offset; a write-only lock with LOCK_DISCARD or LOCK_NOOVERWRITE maps only the locked range
// and does not wait for draws still reading the buffer (where the context offers range mappings; otherwise
// LOCK_DISCARD gives the buffer fresh storage first and LOCK_NOOVERWRITE maps as a plain lock does). Unlock
// unmaps. The two kinds differ only in the binding target they lock through. The buffer object is deleted with
// the buffer, which must go while its context and the render system exist.
#pragma once

#include "OrnaOGLExtensions.h"

#include <Orna/OrnaBuffer.h>

namespace Orna {

class COGLStateCache;

class COGLBuffer : public IBufferBase
{
public:
    ~COGLBuffer() override;

    // Read-only for LOCK_READONLY, write-only for LOCK_WRITEONLY (which wins when both are set), else read and
    // write; `size` 0 means the rest of the buffer. The range must lie inside the buffer (assertion failure
    // otherwise); a mapping GL refuses raises COGLException naming the buffer and the GL call.
    void* Lock(unsigned long offset, unsigned long size, unsigned long flags) override;
    void Unlock() override;

    GLuint GetBufferId() const { return m_BufferId; }

protected:
    // Adopts the buffer object `bufferId` of `size` bytes, which holds `count` elements and is locked through
    // `target`.
    COGLBuffer(unsigned long count, unsigned long size, GLuint bufferId, GLenum target, COGLStateCache& state);

private:
    // What the exceptions call the buffer: "vertex buffer 3".
    std::string Description() const;
    void* MapRange(unsigned long offset, unsigned long size, unsigned long flags);
    void* MapWhole(unsigned long offset, unsigned long flags);

    GLuint m_BufferId;
    GLenum m_Target;
    unsigned long m_Size;
    COGLStateCache& m_State;
    // Whether GL holds a mapping of this buffer: locks of nothing map nothing, and so unmap nothing.
    bool m_Mapped;
};

class COGLVertexBuffer : public COGLBuffer
{
public:
    COGLVertexBuffer(unsigned long count, unsigned long size, GLuint bufferId, COGLStateCache& state)
        : COGLBuffer(count, size, bufferId, GL_ARRAY_BUFFER_ARB, state)
    {
    }
};

class COGLIndexBuffer : public COGLBuffer
{
public:
    COGLIndexBuffer(unsigned long count, unsigned long size, GLuint bufferId, COGLStateCache& state)
        : COGLBuffer(count, size, bufferId, GL_ELEMENT_ARRAY_BUFFER_ARB, state)
    {
    }
};

} // namespace Orna
