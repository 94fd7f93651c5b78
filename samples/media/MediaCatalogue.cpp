/*
 * Holds the media tables: file names paired with the functions that make their contents, and the
 * folder names. Each table is a function-local static, built on the first call and handed out by
 * reference; nothing is meshed or painted until a caller invokes a stored pointer.
 */
#include "MediaCatalogue.h"

#include "NewCyb.h"
#include "Pictures.h"
#include "TekkBlade.h"

namespace Orna::SampleMedia {

const std::vector<TSampleModel>& SampleModels()
{
    // Fields are filled by position. The two file names share a type, as do the two region lists,
    // so swapping them would still compile.
    static const std::vector<TSampleModel> models{
        {"tekkblade.md2",
         "tekkblade.pcx",
         TekkBlade::BuildMesh,
         TekkBlade::PaintSkin,
         {TekkBlade::TORSO, TekkBlade::LIMB, TekkBlade::HEAD, TekkBlade::VISOR, TekkBlade::DARK, TekkBlade::JOINT,
          TekkBlade::ACCENT, TekkBlade::BLADE, TekkBlade::GRIP, TekkBlade::GUARD},
         {TekkBlade::VISOR}},
        {"newcyb.md2",
         "newcyb.tga",
         NewCyb::BuildMesh,
         NewCyb::PaintSkin,
         {NewCyb::FACE, NewCyb::EYE, NewCyb::LENS, NewCyb::METAL, NewCyb::CABLE, NewCyb::NECK, NewCyb::SKIN,
          NewCyb::LIGHT},
         {NewCyb::EYE, NewCyb::LENS}}};
    return models;
}

const std::vector<TSamplePicture>& SamplePictures()
{
    static const std::vector<TSamplePicture> pictures{{"wall.bmp", PaintWall},
                                                      {"ConsoleBG.jpg", PaintConsoleBackground}};
    return pictures;
}

const std::vector<std::string>& MediaFolders()
{
    static const std::vector<std::string> folders{"Fonts", "Textures", "Models", "Shaders"};
    return folders;
}

} // namespace Orna::SampleMedia
