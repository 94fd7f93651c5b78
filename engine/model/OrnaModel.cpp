/*
 * Uploads a triangle mesh to the active render system and draws it. Both public constructors
 * delegate to the private one, which checks the arrays and fills the buffers, and then add the
 * texture. Rendering reads its counts back from the buffers, so the mesh keeps the vertex and
 * index counts it was built with.
 */
#include <Orna/OrnaImage.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaTexture.h>

#include "internal/ValueRanges.h"

#include <algorithm>

namespace Orna {

namespace {

// Must follow the members of TVertex in order and type: 12 + 12 + 4 + 8 = 36 bytes. The
// static_assert in the header checks only the total, so swapping two members of equal size would
// still compile.
const TDeclarationElement VERTEX_ELEMENTS[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                               {0, ELT_USAGE_NORMAL, ELT_TYPE_FLOAT3},
                                               {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                               {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}};

} // namespace

CModel::CModel(const TVertex* pVertices, unsigned long NbVertices, const unsigned short* pIndices,
               unsigned long NbIndices)
{
    ORNA_ASSERT(pVertices != NULL);
    ORNA_ASSERT(pIndices != NULL);
    // An index beyond the vertex buffer would make the render system read outside it. The largest is looked for
    // first, many at a time, and only then the first one beyond.
    if (LargestOf(pIndices, NbIndices) >= NbVertices)
        for (unsigned long i = 0; i < NbIndices; ++i)
            ORNA_ASSERT(pIndices[i] < NbVertices);

    IRenderSystem& renderSystem = ActiveRenderSystem();
    m_Declaration = CSmartPtr<IDeclaration>(
        renderSystem.CreateDeclaration(VERTEX_ELEMENTS, sizeof(VERTEX_ELEMENTS) / sizeof(VERTEX_ELEMENTS[0])));
    m_VertexBuffer = renderSystem.CreateVertexBuffer<TVertex>(NbVertices, 0, pVertices);
    m_IndexBuffer = renderSystem.CreateIndexBuffer<unsigned short>(NbIndices, 0, pIndices);
}

CModel::CModel(const TVertex* pVertices, unsigned long NbVertices, const unsigned short* pIndices,
               unsigned long NbIndices, const std::string& TextureName)
    : CModel(pVertices, NbVertices, pIndices, NbIndices)
{
    // The delegated constructor has finished here, so if this throws, the destructor runs and
    // releases the buffers.
    SetTexture(TextureName);
}

CModel::CModel(const TVertex* pVertices, unsigned long NbVertices, const unsigned short* pIndices,
               unsigned long NbIndices, CImage* Texture)
    : CModel(pVertices, NbVertices, pIndices, NbIndices)
{
    if (!Texture)
        return;
    m_Texture = std::make_unique<CTexture>();
    m_Texture->CreateFromImage(*Texture, Texture->GetFormat(), 0, "");
}

// Defined here, where CTexture is a complete type, as the unique_ptr needs to delete it; the
// header only declares the class.
CModel::~CModel() = default;

void CModel::SetTexture(const std::string& TextureName)
{
    if (TextureName.empty())
        return;
    m_Texture = std::make_unique<CTexture>();
    m_Texture->CreateFromFile(TextureName, PXF_A8R8G8B8, 0);
}

CTexture* CModel::GetTexture()
{
    return m_Texture.get();
}

void CModel::ReplaceVertices(const TVertex* pVertices)
{
    TVertex* destination = m_VertexBuffer.Lock(0, 0, LOCK_WRITEONLY);
    // The length comes from the buffer, not the caller, so the array must hold at least that many
    // vertices.
    std::copy(pVertices, pVertices + m_VertexBuffer.GetCount(), destination);
    m_VertexBuffer.Unlock();
}

void CModel::Render() const
{
    IRenderSystem& renderSystem = ActiveRenderSystem();
    if (m_Texture)
        renderSystem.SetTexture(0, m_Texture->GetTexture());
    renderSystem.SetDeclaration(m_Declaration);
    // The last argument is the highest vertex index, not a count: 24 vertices give the range 0 to
    // 23.
    renderSystem.SetVB(0, m_VertexBuffer.GetBuffer(), sizeof(TVertex), 0, m_VertexBuffer.GetCount() - 1);
    renderSystem.SetIB(m_IndexBuffer.GetBuffer(), sizeof(unsigned short));
    // Takes a number of triangles: 36 indices make 12, and the division drops one or two left
    // over.
    renderSystem.DrawIndexedPrimitives(PT_TRIANGLELIST, 0, m_IndexBuffer.GetCount() / 3);
}

} // namespace Orna
