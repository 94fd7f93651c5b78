/*
 * Decodes a Quake 1 model file into a mesh with skin pixels, wraps those pixels in an image and
 * builds an animated model from both.
 */
#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaMDLQ1Loader.h>

#include "internal/MDLQ1Decoder.h"
#include "internal/ModelLoading.h"

#include <utility>

namespace Orna {

CModel* CMDLQ1Loader::LoadFromFile(const std::string& Filename)
{
    TModelMesh mesh;
    try
    {
        mesh = DecodeMDLQ1(ReadModelFile(Filename), WhiteVertexColor());
    }
    catch (const CBadModelFile& e)
    {
        ORNA_THROW(CLoadingFailed(Filename, e.what(), "CMDLQ1Loader::LoadFromFile"));
    }
    // Needed only until the constructor returns: the model keeps a texture made from it.
    CImage skin(mesh.SkinSize, PXF_A8R8G8B8, mesh.Skin.data());
    return new CAnimatedModel(std::move(mesh.Vertices), mesh.Indices.data(), mesh.Indices.size(), &skin,
                              std::move(mesh.KeyFrames));
}

} // namespace Orna
