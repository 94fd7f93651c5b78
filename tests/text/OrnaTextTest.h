// Fixtures for tests of text drawing without a display: a recording render system that keeps what every text
// draw call drew, and a root on the stand-ins with that render system active.
#pragma once

#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaMatrix4.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Orna::Tests {

// From Debian's fonts-dejavu-core.
extern const char* const DEJAVU_SANS;

// The vertices of the quads one text draw call drew, four a quad (top left, top right, bottom left, bottom
// right), in the order of the draw's indices.
using TTextDraw = std::vector<CFontManager::TFontVertex>;

// One glyph quad of a text draw: its corners on the screen and in the atlas (texture coordinates).
struct TQuad
{
    float Left, Top, Right, Bottom;
    float U0, V0, U1, V1;
    std::uint32_t Color;
};

std::vector<TQuad> Quads(const TTextDraw& draw);

// What one indexed draw call used: the bytes of the bound buffers as they were at the call, where the vertices
// start (SetVB's minVertex) and the first index.
struct TIndexedDraw
{
    unsigned long Stride;
    std::vector<unsigned char> Vertices;
    std::vector<unsigned char> Indices;
    unsigned long MinVertex;
    unsigned long FirstIndex;
    unsigned long Count;          // primitives
    const ITextureBase* pTexture; // on unit 0
};

// The text vertices of an indexed draw, four a quad.
TTextDraw TextVertices(const TIndexedDraw& draw);

// Besides recording every call, keeps the buffers of each indexed draw and the model-view matrices loaded.
class CTextRenderSystem : public CRecordingRenderSystem
{
public:
    void SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride, unsigned long minVertex,
               unsigned long maxVertex) override;
    void SetIB(const IBufferBase* buffer, unsigned long stride) override;
    void SetDeclaration(const IDeclaration* declaration) override;
    void DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count) override;
    void SetTexture(unsigned int unit, const ITextureBase* texture) override;
    void LoadMatrix(TMatrixType type, const CMatrix4& matrix) override;

    // The indexed draws since the last call of either; TakeTextDraws keeps those of text vertices only.
    std::vector<TIndexedDraw> TakeDraws();
    std::vector<TTextDraw> TakeTextDraws();
    const CMatrix4& LastModelView() const { return m_LastModelView; }
    // What was bound last.
    const IBufferBase* BoundIndices() const { return m_pIndices; }
    const IDeclaration* BoundDeclaration() const { return m_pDeclaration; }

private:
    const IBufferBase* m_pVertices = nullptr;
    const IBufferBase* m_pIndices = nullptr;
    const IDeclaration* m_pDeclaration = nullptr;
    const ITextureBase* m_pTexture = nullptr;
    unsigned long m_Stride = 0;
    unsigned long m_MinVertex = 0;
    std::vector<TIndexedDraw> m_Draws;
    CMatrix4 m_LastModelView;
};

// A root on the stand-ins, in a fresh working directory, with a CTextRenderSystem active.
class CTextTest : public CEngineTest
{
protected:
    CTextTest();
    // Destroys the console and the font manager, as the root's shutdown would, while the render system that
    // made their buffers still exists; the root goes afterwards.
    ~CTextTest() override;

    CFontManager& Fonts() { return CFontManager::Instance(); }
    // What drawing the string draws now; the render system's call list is left as it was.
    TTextDraw Draw(const CGraphicString& string);

    CTextRenderSystem m_RenderSystem;
};

} // namespace Orna::Tests
