// CMD2Loader: reads MD2 model files (the animated-model format with ident "IDP2", version 8) as animated models.
//
// The root registers one for the extension "md2" and the media manager owns it. A model is a CAnimatedModel
// showing the file's first frame, with one vertex per triangle corner: positions decoded from the frame's
// compressed coordinates, normals from the format's normal table, opaque white vertex colours, texture
// coordinates divided by the skin size. It keeps every frame, with the animations their names make (see
// CAnimatedModel). The model gets no texture (CModel::SetTexture gives it one); skins and GL commands are not
// read. Saving is not supported.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaLoader.h>
#include <Orna/OrnaModel.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CMD2Loader : public ILoader<CModel>
{
public:
    // A new CAnimatedModel with a count of 1 for the caller to adopt. A file that cannot be opened, is not an MD2 file,
    // is cut short, or has counts, offsets, sizes or indices that do not fit it raises CLoadingFailed saying what is
    // wrong, and no model is built. Needs an active render system.
    CModel* LoadFromFile(const std::string& Filename) override;
};

} // namespace Orna
