#include "OrnaOGLBuffer.h"

namespace Orna {

namespace {

GLenum LockAccess(unsigned long flags)
{
    if (flags & LOCK_WRITEONLY)
        return GL_WRITE_ONLY_ARB;
    if (flags & LOCK_READONLY)
        return GL_READ_ONLY_ARB;
    return GL_READ_WRITE_ARB;
}

} // namespace

COGLBuffer::COGLBuffer(unsigned long count, GLuint bufferId, GLenum target)
    : IBufferBase(count), m_BufferId(bufferId), m_Target(target)
{
}

COGLBuffer::~COGLBuffer()
{
    if (m_BufferId != 0)
        glDeleteBuffersARB(1, &m_BufferId);
}

void* COGLBuffer::Lock(unsigned long offset, unsigned long, unsigned long flags)
{
    glBindBufferARB(m_Target, m_BufferId);
    unsigned char* mapping = static_cast<unsigned char*>(glMapBufferARB(m_Target, LockAccess(flags)));
    return mapping ? mapping + offset : nullptr;
}

void COGLBuffer::Unlock()
{
    glUnmapBufferARB(m_Target);
}

} // namespace Orna
