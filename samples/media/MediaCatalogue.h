// What the sample programs load, and how each file is made: the models with their skins and the pictures.
#pragma once

#include "Mesh.h"
#include "SkinRegion.h"

#include <Orna/OrnaImage.h>

#include <string>
#include <vector>

namespace Orna::SampleMedia {

// A model written to "Models" and its skin written to "Textures".
struct TSampleModel
{
    std::string ModelFile;
    std::string SkinFile;
    CMesh (*BuildMesh)();
    CImage (*PaintSkin)();
    // Every region of the skin, and those that only faces towards the model's front (+x) take.
    std::vector<TRegion> Regions;
    std::vector<TRegion> FrontRegions;
};

// A picture written to "Textures".
struct TSamplePicture
{
    std::string File;
    CImage (*Paint)();
};

const std::vector<TSampleModel>& SampleModels();
const std::vector<TSamplePicture>& SamplePictures();

// The folders of every sample's working directory: "Fonts", "Textures", "Models", "Shaders".
const std::vector<std::string>& MediaFolders();

} // namespace Orna::SampleMedia
