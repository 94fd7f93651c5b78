/*
 * Skips OpenGL calls that would set a value the context already holds. A setter finds the slot for
 * its state, asks the slot's Change whether the value is new and calls GL if so; state without a
 * slot goes straight to GL. Texture state is kept per unit and texture-coordinate arrays per
 * client unit, so ActiveTexture or ClientActiveTexture has to select the unit first. The records
 * hold only while this state is changed through the cache and deleted textures and buffers are
 * reported to it.
 */
#include "OrnaOGLStateCache.h"
#include "OrnaOGLCheck.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Orna {

namespace {

// A name's position here is its index in a unit's Environment, so GL_COMBINE_RGB_ARB uses entry 1.
// A parameter added here needs COMBINER_PARAMETER_COUNT raised with it.
const GLenum COMBINER_PARAMETERS[] = {GL_TEXTURE_ENV_MODE,   GL_COMBINE_RGB_ARB,   GL_COMBINE_ALPHA_ARB,
                                      GL_SOURCE0_RGB_ARB,    GL_SOURCE1_RGB_ARB,   GL_SOURCE0_ALPHA_ARB,
                                      GL_SOURCE1_ALPHA_ARB,  GL_OPERAND0_RGB_ARB,  GL_OPERAND1_RGB_ARB,
                                      GL_OPERAND0_ALPHA_ARB, GL_OPERAND1_ALPHA_ARB};

void SetArray(GLenum array, bool enabled)
{
    if (enabled)
        ORNA_GL(glEnableClientState(array));
    else
        ORNA_GL(glDisableClientState(array));
}

void SetCapability(GLenum capability, bool enabled)
{
    if (enabled)
        ORNA_GL(glEnable(capability));
    else
        ORNA_GL(glDisable(capability));
}

// Normals always have three components, so `components` is ignored for them. An array outside the
// four cases sets nothing.
void SetPointer(GLenum array, GLint components, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    switch (array)
    {
    case GL_VERTEX_ARRAY:
        ORNA_GL(glVertexPointer(components, type, stride, pointer));
        break;
    case GL_NORMAL_ARRAY:
        ORNA_GL(glNormalPointer(type, stride, pointer));
        break;
    case GL_COLOR_ARRAY:
        ORNA_GL(glColorPointer(components, type, stride, pointer));
        break;
    case GL_TEXTURE_COORD_ARRAY:
        ORNA_GL(glTexCoordPointer(components, type, stride, pointer));
        break;
    }
}

} // namespace

static_assert(std::size(COMBINER_PARAMETERS) == COGLStateCache::COMBINER_PARAMETER_COUNT,
              "one cached value per combiner parameter");

COGLStateCache::TColor COGLStateCache::MakeColor(const GLfloat rgba[4])
{
    TColor color;
    std::copy(rgba, rgba + 4, color.Rgba);
    return color;
}

// Compares bytes, so 0.0 and -0.0 count as different; that costs one redundant GL call and never
// skips a needed one.
bool COGLStateCache::TColor::operator==(const TColor& other) const
{
    return std::memcmp(Rgba, other.Rgba, sizeof(Rgba)) == 0;
}

// The buffer counts too: the same offset into another buffer is a different pointer.
bool COGLStateCache::TPointer::operator==(const TPointer& other) const
{
    return Components == other.Components && Type == other.Type && Stride == other.Stride && Pointer == other.Pointer &&
           Buffer == other.Buffer;
}

void COGLStateCache::Forget()
{
    *this = COGLStateCache();
}

// Null when the active unit is unknown or beyond the cached ones; callers then call GL without
// recording anything.
COGLStateCache::TUnit* COGLStateCache::ActiveUnit()
{
    return m_ActiveTexture.Known && m_ActiveTexture.Value < UNIT_COUNT ? &m_Units[m_ActiveTexture.Value] : nullptr;
}

void COGLStateCache::ActiveTexture(unsigned int unit)
{
    if (m_ActiveTexture.Change(unit))
        ORNA_GL(glActiveTextureARB(GL_TEXTURE0_ARB + unit));
}

// Texturing is switched per unit, so it is recorded here; Enable with GL_TEXTURE_2D would reach GL
// but leave this record stale.
void COGLStateCache::EnableTexture2D(bool enabled)
{
    TUnit* unit = ActiveUnit();
    if (!unit || unit->Texture2D.Change(enabled))
        SetCapability(GL_TEXTURE_2D, enabled);
}

void COGLStateCache::BindTexture2D(GLuint texture)
{
    TUnit* unit = ActiveUnit();
    if (!unit || unit->Texture.Change(texture))
        ORNA_GL(glBindTexture(GL_TEXTURE_2D, texture));
}

void COGLStateCache::TexEnv(GLenum name, GLint value)
{
    TUnit* unit = ActiveUnit();
    const GLenum* found = std::find(std::begin(COMBINER_PARAMETERS), std::end(COMBINER_PARAMETERS), name);
    // The order of the tests matters: the last one may index Environment only once the unit and
    // the name are known to have an entry.
    if (!unit || found == std::end(COMBINER_PARAMETERS) ||
        unit->Environment[found - std::begin(COMBINER_PARAMETERS)].Change(value))
        ORNA_GL(glTexEnvi(GL_TEXTURE_ENV, name, value));
}

void COGLStateCache::TexEnvColor(const GLfloat rgba[4])
{
    TUnit* unit = ActiveUnit();
    if (!unit || unit->EnvironmentColor.Change(MakeColor(rgba)))
        ORNA_GL(glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, rgba));
}

// GL itself rebinds 0 wherever a deleted texture was bound in the current context. Following that
// keeps a later texture that is given the same name from being taken for already bound.
void COGLStateCache::TextureDeleted(GLuint texture)
{
    for (TUnit& unit : m_Units)
    {
        if (unit.Texture.Known && unit.Texture.Value == texture)
            unit.Texture.Value = 0;
    }
}

void COGLStateCache::BindBuffer(GLenum target, GLuint buffer)
{
    // Every target other than the element array shares the array buffer's slot.
    TCached<GLuint>& binding = target == GL_ELEMENT_ARRAY_BUFFER_ARB ? m_ElementArrayBuffer : m_ArrayBuffer;
    if (binding.Change(buffer))
        ORNA_GL(glBindBufferARB(target, buffer));
}

void COGLStateCache::BufferDeleted(GLuint buffer)
{
    for (TCached<GLuint>* binding : {&m_ArrayBuffer, &m_ElementArrayBuffer})
    {
        if (binding->Known && binding->Value == buffer)
            binding->Value = 0;
    }
    // Without this, a new buffer that reuses the name, with the same layout and offset, would
    // match the old record and its pointer would not be set.
    for (TCached<TPointer>& pointer : m_ArrayPointers)
    {
        if (pointer.Known && pointer.Value.Buffer == buffer)
            pointer.Value.Buffer = 0;
    }
}

void COGLStateCache::ClientActiveTexture(unsigned int unit)
{
    if (m_ClientActiveTexture.Change(unit))
        ORNA_GL(glClientActiveTextureARB(GL_TEXTURE0_ARB + unit));
}

// Slots 0 to 2 are positions, normals and colours; texture coordinates follow by client unit, so
// unit 2 gives slot 5. ARRAY_COUNT means no slot, as when the client unit is unknown.
unsigned int COGLStateCache::ArrayIndex(GLenum array) const
{
    switch (array)
    {
    case GL_VERTEX_ARRAY:
        return 0;
    case GL_NORMAL_ARRAY:
        return 1;
    case GL_COLOR_ARRAY:
        return 2;
    case GL_TEXTURE_COORD_ARRAY:
        if (m_ClientActiveTexture.Known && m_ClientActiveTexture.Value < UNIT_COUNT)
            return 3 + m_ClientActiveTexture.Value;
    }
    return ARRAY_COUNT;
}

void COGLStateCache::EnableArray(GLenum array, bool enabled)
{
    const unsigned int index = ArrayIndex(array);
    if (index == ARRAY_COUNT || m_ArrayEnabled[index].Change(enabled))
        SetArray(array, enabled);
}

void COGLStateCache::ArrayPointer(GLenum array, GLint components, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    const unsigned int index = ArrayIndex(array);
    // The pointer reads from the buffer bound when it is set; an unknown binding makes it unknown too.
    const bool known = m_ArrayBuffer.Known;
    const TPointer value = {components, type, stride, pointer, m_ArrayBuffer.Value};
    if (index == ARRAY_COUNT || !known || m_ArrayPointers[index].Change(value))
        SetPointer(array, components, type, stride, pointer);
    // Change was not called in this case, so the slot may still describe an earlier pointer that
    // GL has just replaced.
    if (index != ARRAY_COUNT && !known)
        m_ArrayPointers[index].Known = false;
}

void COGLStateCache::Enable(GLenum capability, bool enabled)
{
    // Blending and face culling are the two cached here; other capabilities are set on each call.
    TCached<bool>* cached = capability == GL_BLEND ? &m_Blend : capability == GL_CULL_FACE ? &m_CullFace : nullptr;
    if (!cached || cached->Change(enabled))
        SetCapability(capability, enabled);
}

void COGLStateCache::DepthMask(bool enabled)
{
    if (m_DepthMask.Change(enabled))
        ORNA_GL(glDepthMask(enabled ? GL_TRUE : GL_FALSE));
}

void COGLStateCache::BlendFunc(GLenum source, GLenum destination)
{
    // Both are recorded, whichever differs.
    const bool sourceChanged = m_BlendSource.Change(source);
    const bool destinationChanged = m_BlendDestination.Change(destination);
    // Calling Change inside this condition would skip the destination whenever the source differs
    // and leave its record out of date.
    if (sourceChanged || destinationChanged)
        ORNA_GL(glBlendFunc(source, destination));
}

void COGLStateCache::Color(const GLfloat rgba[4])
{
    if (m_Color.Change(MakeColor(rgba)))
        ORNA_GL(glColor4fv(rgba));
}

void COGLStateCache::ClearColor(const GLfloat rgba[4])
{
    if (m_ClearColor.Change(MakeColor(rgba)))
        ORNA_GL(glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]));
}

void COGLStateCache::MatrixMode(GLenum mode)
{
    if (m_MatrixMode.Change(mode))
        ORNA_GL(glMatrixMode(mode));
}

} // namespace Orna
