// CMDLQ1Loader: reads Quake 1 MDL model files (ident "IDPO", version 6) as static, textured models.
//
// The root registers one for the extension "mdl" and the media manager owns it. A model is a CAnimatedModel
// showing the file's first frame, with one vertex per triangle corner (positions decoded from the frame's
// compressed coordinates, normals from the format's normal table, opaque white vertex colours, texture
// coordinates by the format's seam rule), and an unnamed PXF_A8R8G8B8 texture made from the first skin through
// the Quake 1 palette, with alpha 0; a file without skin gives a 1 x 1 black texture. Of skin groups the first
// picture is used. The model keeps every frame: each frame group is an animation timed by the group's
// intervals, and single frames make animations by their names (see CAnimatedModel). Saving is not supported.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaLoader.h>
#include <Orna/OrnaModel.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CMDLQ1Loader : public ILoader<CModel>
{
public:
    // A new CAnimatedModel with a count of 1 for the caller to adopt. A file that cannot be opened, is not an MDL file,
    // is cut short, or has counts, sizes or indices that do not fit it raises CLoadingFailed saying what is wrong, and
    // no model is built; so does a texture that the render system refuses (as CTexture raises it). Needs an active
    // render system.
    CModel* LoadFromFile(const std::string& Filename) override;
};

} // namespace Orna
