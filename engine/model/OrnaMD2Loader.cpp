/*
 * Runs the MD2 decoder on the file's bytes and moves the result into a new animated model,
 * rethrowing a decoder error as a loading failure that names the file.
 */
#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaMD2Loader.h>

#include "internal/MD2Decoder.h"
#include "internal/ModelLoading.h"

#include <utility>

namespace Orna {

CModel* CMD2Loader::LoadFromFile(const std::string& Filename)
{
    // Declared outside the try block because the model is built from it afterwards.
    TModelMesh mesh;
    try
    {
        mesh = DecodeMD2(ReadModelFile(Filename), WhiteVertexColor());
    }
    catch (const CBadModelFile& e)
    {
        ORNA_THROW(CLoadingFailed(Filename, e.what(), "CMD2Loader::LoadFromFile"));
    }
    return new CAnimatedModel(std::move(mesh.Vertices), mesh.Indices.data(), mesh.Indices.size(), nullptr,
                              std::move(mesh.KeyFrames));
}

} // namespace Orna
