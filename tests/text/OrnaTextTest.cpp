/*
 * Turns the engine's buffer-level draw calls back into glyph quads that tests can compare. The
 * overridden setters pass each call to the recording base and remember what is bound;
 * DrawIndexedPrimitives then snapshots that state, so bindings must precede the draw.
 * TakeTextDraws picks out the text draws and decodes them through TextVertices, and Quads reduces
 * every four vertices to one rectangle.
 */
#include "OrnaTextTest.h"

#include <Orna/OrnaConsole.h>

#include <cstring>

namespace Orna::Tests {

const char* const DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<TQuad> Quads(const TTextDraw& draw)
{
    std::vector<TQuad> quads;
    // An incomplete group at the end is dropped: 7 vertices give one quad, and none give an empty
    // list.
    for (std::size_t first = 0; first + 3 < draw.size(); first += 4)
    {
        const CFontManager::TFontVertex& topLeft = draw[first];
        const CFontManager::TFontVertex& bottomRight = draw[first + 3];
        quads.push_back({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y, topLeft.U, topLeft.V, bottomRight.U,
                         bottomRight.V, topLeft.Color});
    }
    return quads;
}

void CTextRenderSystem::SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride,
                              unsigned long minVertex, unsigned long maxVertex)
{
    CRecordingRenderSystem::SetVB(stream, buffer, stride, minVertex, maxVertex);
    m_pVertices = buffer;
    m_Stride = stride;
    m_MinVertex = minVertex;
}

void CTextRenderSystem::SetIB(const IBufferBase* buffer, unsigned long stride)
{
    CRecordingRenderSystem::SetIB(buffer, stride);
    m_pIndices = buffer;
}

void CTextRenderSystem::SetDeclaration(const IDeclaration* declaration)
{
    CRecordingRenderSystem::SetDeclaration(declaration);
    m_pDeclaration = declaration;
}

void CTextRenderSystem::DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count)
{
    CRecordingRenderSystem::DrawIndexedPrimitives(type, firstIndex, count);
    // The bytes are copied now because the buffers may be refilled before a test looks at them; an
    // unbound buffer gives an empty copy.
    m_Draws.push_back({m_Stride, m_pVertices ? BufferBytes(m_pVertices) : std::vector<unsigned char>(),
                       m_pIndices ? BufferBytes(m_pIndices) : std::vector<unsigned char>(), m_MinVertex, firstIndex,
                       count, m_pTexture});
}

void CTextRenderSystem::SetTexture(unsigned int unit, const ITextureBase* texture)
{
    CRecordingRenderSystem::SetTexture(unit, texture);
    if (unit == 0)
        m_pTexture = texture;
}

void CTextRenderSystem::LoadMatrix(TMatrixType type, const CMatrix4& matrix)
{
    CRecordingRenderSystem::LoadMatrix(type, matrix);
    if (type == MAT_MODELVIEW)
        m_LastModelView = matrix;
}

std::vector<TIndexedDraw> CTextRenderSystem::TakeDraws()
{
    std::vector<TIndexedDraw> draws;
    draws.swap(m_Draws);
    return draws;
}

std::vector<TTextDraw> CTextRenderSystem::TakeTextDraws()
{
    std::vector<TTextDraw> texts;
    // Text is recognised by its vertex stride alone. TakeDraws empties the list, so the other
    // draws are discarded too.
    for (const TIndexedDraw& draw : TakeDraws())
        if (draw.Stride == sizeof(CFontManager::TFontVertex))
            texts.push_back(TextVertices(draw));
    return texts;
}

TTextDraw TextVertices(const TIndexedDraw& draw)
{
    // Two triangles a quad, (top left, top right, bottom left) and (bottom left, top right, bottom right).
    TTextDraw vertices;
    for (unsigned long quad = 0; quad < draw.Count / 2; ++quad)
    {
        // Of a quad's six indices, 3 and 4 repeat corners 2 and 1.
        for (unsigned long corner : {0, 1, 2, 5})
        {
            unsigned short index = 0;
            // Indices are two bytes each: corner 5 of the second quad, with FirstIndex 0, is at
            // byte 2 * (6 + 5) = 22. An offset past the end makes at() throw.
            std::memcpy(&index, &draw.Indices.at(2 * (draw.FirstIndex + 6 * quad + corner)), sizeof(index));
            CFontManager::TFontVertex vertex;
            // Indices count from MinVertex, not from the start of the buffer.
            std::memcpy(&vertex, &draw.Vertices.at((draw.MinVertex + index) * draw.Stride), sizeof(vertex));
            vertices.push_back(vertex);
        }
    }
    return vertices;
}

CTextTest::CTextTest()
{
    Root().AddRenderSystem(&m_RenderSystem);
    Root().SetRenderSystem(&m_RenderSystem);
}

CTextTest::~CTextTest()
{
    CConsole::Destroy();
    CFontManager::Destroy();
}

TTextDraw CTextTest::Draw(const CGraphicString& string)
{
    // The call list is copied and put back, but draws kept from earlier are thrown away, so that
    // only this string's remain.
    const std::vector<std::string> calls = m_RenderSystem.Calls();
    m_RenderSystem.TakeTextDraws();
    string.Draw();
    m_RenderSystem.Calls() = calls;
    std::vector<TTextDraw> draws = m_RenderSystem.TakeTextDraws();
    // If the string took several text draws, only the last is returned; if it drew nothing, the
    // result is empty.
    return draws.empty() ? TTextDraw() : draws.back();
}

} // namespace Orna::Tests
