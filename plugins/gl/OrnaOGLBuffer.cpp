/*
 * Gives the program access to a GL buffer object's memory by mapping it. Lock checks the range,
 * binds the buffer through the shared state cache and chooses between mapping just the range and
 * mapping everything; Unlock binds again and unmaps. The map and unmap calls act on whatever the
 * target has bound, so the bind must come first. m_Mapped carries the outcome of Lock to Unlock.
 */
#include "OrnaOGLBuffer.h"
#include "OrnaOGLCheck.h"
#include "OrnaOGLException.h"
#include "OrnaOGLStateCache.h"

#include <Orna/OrnaRaise.h>

#include <string>

namespace Orna {

namespace {

const char* const LOCK = "COGLBuffer::Lock";

GLenum LockAccess(unsigned long flags)
{
    if (flags & LOCK_WRITEONLY)
        return GL_WRITE_ONLY_ARB;
    if (flags & LOCK_READONLY)
        return GL_READ_ONLY_ARB;
    return GL_READ_WRITE_ARB;
}

bool WritesOnly(unsigned long flags)
{
    return (flags & LOCK_WRITEONLY) != 0;
}

// Where nothing will be read, a range mapping need not wait for the draws queued so far.
GLbitfield RangeAccess(unsigned long flags)
{
    GLbitfield access = GL_MAP_WRITE_BIT;
    // Discards the contents of the whole buffer, not only of the range being mapped.
    if (flags & LOCK_DISCARD)
        access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    // The old bytes of the range become undefined, so the caller must fill all of it.
    if (flags & LOCK_NOOVERWRITE)
        access |= GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    return access;
}

// Its address stands for an empty lock: not null, but not to be written through.
unsigned char g_NothingMapped;

} // namespace

COGLBuffer::COGLBuffer(unsigned long count, unsigned long size, GLuint bufferId, GLenum target, COGLStateCache& state)
    : IBufferBase(count), m_BufferId(bufferId), m_Target(target), m_Size(size), m_State(state), m_Mapped(false)
{
}

COGLBuffer::~COGLBuffer()
{
    if (m_BufferId == 0)
        return;
    ORNA_GL(glDeleteBuffersARB(1, &m_BufferId));
    // GL may hand the deleted id out again, so the cache must not go on taking it for bound.
    m_State.BufferDeleted(m_BufferId);
}

void* COGLBuffer::Lock(unsigned long offset, unsigned long size, unsigned long flags)
{
    // Subtracting instead of adding offset and size keeps the check free of overflow.
    ORNA_ASSERT(offset <= m_Size && size <= m_Size - offset);
    const unsigned long length = size == 0 ? m_Size - offset : size;
    if (length == 0)
        return &g_NothingMapped;
    m_State.BindBuffer(m_Target, m_BufferId);
    const bool ranged = WritesOnly(flags) && (flags & (LOCK_DISCARD | LOCK_NOOVERWRITE)) && glMapBufferRange;
    void* mapping = ranged ? MapRange(offset, length, flags) : MapWhole(offset, flags);
    if (!mapping)
        ORNA_THROW(COGLException(
            "Cannot map the " + Description() + (ranged ? " (glMapBufferRange)" : " (glMapBufferARB)"), LOCK));
    m_Mapped = true;
    return mapping;
}

void* COGLBuffer::MapRange(unsigned long offset, unsigned long size, unsigned long flags)
{
    return ORNA_GL(
        glMapBufferRange(m_Target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), RangeAccess(flags)));
}

void* COGLBuffer::MapWhole(unsigned long offset, unsigned long flags)
{
    // Fresh storage: draws that still read the old one keep it until they are done.
    if (WritesOnly(flags) && (flags & LOCK_DISCARD))
        ORNA_GL(glBufferDataARB(m_Target, static_cast<GLsizeiptrARB>(m_Size), nullptr, GL_STATIC_DRAW_ARB));
    unsigned char* mapping = static_cast<unsigned char*>(ORNA_GL(glMapBufferARB(m_Target, LockAccess(flags))));
    return mapping ? mapping + offset : nullptr;
}

void COGLBuffer::Unlock()
{
    if (!m_Mapped)
        return;
    // Another buffer may have been bound since Lock.
    m_State.BindBuffer(m_Target, m_BufferId);
    ORNA_GL(glUnmapBufferARB(m_Target));
    m_Mapped = false;
}

std::string COGLBuffer::Description() const
{
    return (m_Target == GL_ELEMENT_ARRAY_BUFFER_ARB ? "index buffer " : "vertex buffer ") + std::to_string(m_BufferId);
}

} // namespace Orna
