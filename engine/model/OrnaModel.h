// CModel: a static, indexed triangle mesh with at most one texture, ready to draw.
//
// Its vertices and indices live in buffers of the active render system from construction on, described by a
// fixed declaration (position, normal, colour, texture coordinates of unit 0, 36 bytes a vertex, on stream 0),
// and Render issues one indexed draw of a triangle list. Indices are 16-bit, so a model addresses at most 65 536
// vertices. The model loaders build models from files; applications may build them from their own arrays. A
// model is a resource that is never registered by name: it arrives with a count of 1 for a CSmartPtr in
// resource mode to adopt. Models need an active render system to be built and drawn, and must not outlive it.
#pragma once

#include <Orna/OrnaBuffer.h>
#include <Orna/OrnaDeclaration.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaResource.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaVector2.h>
#include <Orna/OrnaVector3.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Orna {

class CImage;
class CTexture;

class ORNA_EXPORT CModel : public IResource
{
public:
    struct TVertex
    {
        CVector3<float> Position;
        CVector3<float> Normal;
        // As IRenderSystem::ConvertColor returns it.
        std::uint32_t Color;
        // Unit 0.
        CVector2<float> TexCoords;
    };

    // The arrays are copied into the model's buffers. Three indices make a triangle; every index must address
    // one of the vertices (assertion failure otherwise, as for a null array). The texture is loaded from the
    // file TextureName in PXF_A8R8G8B8, or there is none when the name is empty; a texture that fails raises as
    // CTexture raises, and no model is built.
    CModel(const TVertex* pVertices, unsigned long NbVertices, const unsigned short* pIndices, unsigned long NbIndices,
           const std::string& TextureName);
    // The same with an unnamed texture made from the image, in the image's format, or none when `Texture` is
    // null. The model does not keep the image.
    CModel(const TVertex* pVertices, unsigned long NbVertices, const unsigned short* pIndices, unsigned long NbIndices,
           CImage* Texture);
    ~CModel() override;

    // Replaces the texture by the one of that file, in PXF_A8R8G8B8; an empty name changes nothing. The old
    // texture is released first, so after a failure the model holds an empty texture handle and draws
    // untextured.
    void SetTexture(const std::string& TextureName);
    // The texture handle, or null when the model has none.
    CTexture* GetTexture();

    // Binds the texture to unit 0 (a model without texture leaves unit 0 as it is), the declaration and the
    // buffers, and draws every whole triangle. Matrices, blending, depth and texture-unit set-up are the
    // caller's.
    void Render() const;

protected:
    // Writes `pVertices`, as many as the model has, over the vertices in its buffer: for models whose shape
    // changes after construction.
    void ReplaceVertices(const TVertex* pVertices);

private:
    CModel(const TVertex* pVertices, unsigned long NbVertices, const unsigned short* pIndices, unsigned long NbIndices);

    CSmartPtr<IDeclaration> m_Declaration;
    CBuffer<TVertex> m_VertexBuffer;
    CBuffer<unsigned short> m_IndexBuffer;
    std::unique_ptr<CTexture> m_Texture;
};

static_assert(sizeof(CModel::TVertex) == 36, "the model's declaration describes 36-byte vertices");

} // namespace Orna
