// COGLVertexBuffer and COGLIndexBuffer: hardware buffers kept in OpenGL buffer objects.
//
// The render system creates them (CreateVB, CreateIB) with storage for every element and no contents; Lock maps
// the whole buffer object and Unlock unmaps it. The two kinds differ only in the binding target they lock
// through. The buffer object is deleted with the buffer, which must go while its context exists.
#pragma once

#include "OrnaOGLExtensions.h"

#include <Orna/OrnaBuffer.h>

namespace Orna {

class COGLBuffer : public IBufferBase
{
public:
    ~COGLBuffer() override;

    // Binds the buffer object and maps it: read-only for LOCK_READONLY, write-only for LOCK_WRITEONLY (which wins
    // when both are set), else read and write. Returns the mapping `offset` bytes in, or null when the buffer
    // cannot be mapped; `size` is not used.
    void* Lock(unsigned long offset, unsigned long size, unsigned long flags) override;
    // Unmaps the buffer object bound to the target, which is this one unless another was bound since Lock.
    void Unlock() override;

    GLuint GetBufferId() const { return m_BufferId; }

protected:
    // Adopts the buffer object `bufferId`, which holds `count` elements and is locked through `target`.
    COGLBuffer(unsigned long count, GLuint bufferId, GLenum target);

private:
    GLuint m_BufferId;
    GLenum m_Target;
};

class COGLVertexBuffer : public COGLBuffer
{
public:
    COGLVertexBuffer(unsigned long count, GLuint bufferId) : COGLBuffer(count, bufferId, GL_ARRAY_BUFFER_ARB) {}
};

class COGLIndexBuffer : public COGLBuffer
{
public:
    COGLIndexBuffer(unsigned long count, GLuint bufferId) : COGLBuffer(count, bufferId, GL_ELEMENT_ARRAY_BUFFER_ARB) {}
};

} // namespace Orna
