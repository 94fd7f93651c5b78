// COGLStateCache: the GL state the render system changes between draws, as it last set it, so that setting a
// value GL already holds costs no GL call.
//
// The render system owns one for its context and makes every change of this state through it, and so do its
// buffers and textures, which bind themselves to fill and upload; when they are deleted they say so here, because
// GL then unbinds them. Every value is unknown until it is first set, and again after Forget, which a new context
// needs: the first change of each value always reaches GL. State changed by other GL code (a test, another
// library) behind the cache's back must be followed by Forget. Texture units from UNIT_COUNT on are passed to GL
// without caching.
#pragma once

#include "OrnaOGLExtensions.h"

namespace Orna {

class COGLStateCache
{
public:
    static const unsigned int UNIT_COUNT = 8;

    // Makes every value unknown.
    void Forget();

    // Server-side texture units: which one is active, and on the active one 2D texturing, the bound 2D texture
    // and the texture environment (`name` one of the parameters of the combine mode, or the mode itself).
    void ActiveTexture(unsigned int unit);
    void EnableTexture2D(bool enabled);
    void BindTexture2D(GLuint texture);
    void TexEnv(GLenum name, GLint value);
    void TexEnvColor(const GLfloat rgba[4]);
    // GL unbinds a deleted texture from every unit.
    void TextureDeleted(GLuint texture);

    void BindBuffer(GLenum target, GLuint buffer);
    // GL unbinds a deleted buffer from its targets and from the arrays that read from it.
    void BufferDeleted(GLuint buffer);

    // Client-side vertex arrays. The texture-coordinate array is the one of the client active unit; pointers are
    // offsets into the buffer bound to GL_ARRAY_BUFFER, and the normal array ignores `components`.
    void ClientActiveTexture(unsigned int unit);
    // GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY or GL_TEXTURE_COORD_ARRAY.
    void EnableArray(GLenum array, bool enabled);
    void ArrayPointer(GLenum array, GLint components, GLenum type, GLsizei stride, const GLvoid* pointer);

    // GL_BLEND or GL_CULL_FACE.
    void Enable(GLenum capability, bool enabled);
    void DepthMask(bool enabled);
    void BlendFunc(GLenum source, GLenum destination);
    void Color(const GLfloat rgba[4]);
    void ClearColor(const GLfloat rgba[4]);
    void MatrixMode(GLenum mode);

    // The parameters of the combine mode that TexEnv caches, the mode included.
    static const unsigned int COMBINER_PARAMETER_COUNT = 11;

private:
    // A value GL holds, once known.
    template <class T>
    struct TCached
    {
        T Value{};
        bool Known = false;

        // Records `value` and says whether GL must be told.
        bool Change(const T& value)
        {
            if (Known && Value == value)
                return false;
            Value = value;
            Known = true;
            return true;
        }
    };

    struct TColor
    {
        GLfloat Rgba[4];
        bool operator==(const TColor& other) const;
    };

    struct TPointer
    {
        GLint Components;
        GLenum Type;
        GLsizei Stride;
        const GLvoid* Pointer;
        GLuint Buffer;
        bool operator==(const TPointer& other) const;
    };

    // Vertex, normal, colour, then the texture coordinates of each client unit.
    static const unsigned int ARRAY_COUNT = 3 + UNIT_COUNT;

    struct TUnit
    {
        TCached<bool> Texture2D;
        TCached<GLuint> Texture;
        TCached<GLint> Environment[COMBINER_PARAMETER_COUNT];
        TCached<TColor> EnvironmentColor;
    };

    static TColor MakeColor(const GLfloat rgba[4]);
    // The active unit's record, or null for one beyond UNIT_COUNT or while the active unit is unknown.
    TUnit* ActiveUnit();
    // The index of an array in m_Arrays, or ARRAY_COUNT for one the cache does not follow.
    unsigned int ArrayIndex(GLenum array) const;

    TCached<unsigned int> m_ActiveTexture;
    TCached<unsigned int> m_ClientActiveTexture;
    TUnit m_Units[UNIT_COUNT];
    TCached<GLuint> m_ArrayBuffer;
    TCached<GLuint> m_ElementArrayBuffer;
    TCached<bool> m_ArrayEnabled[ARRAY_COUNT];
    TCached<TPointer> m_ArrayPointers[ARRAY_COUNT];
    TCached<bool> m_Blend;
    TCached<bool> m_CullFace;
    TCached<bool> m_DepthMask;
    TCached<GLenum> m_BlendSource;
    TCached<GLenum> m_BlendDestination;
    TCached<TColor> m_Color;
    TCached<TColor> m_ClearColor;
    TCached<GLenum> m_MatrixMode;
};

} // namespace Orna
