// OrnaSampleMedia <folder>: writes the media of the sample programs into a sample's working directory.
//
// The folder gets "Fonts", "Textures", "Models" and "Shaders"; the models go to "Models", their skins and the
// pictures to "Textures". The font and the shaders are copied in by the build.
#include "MD2Writer.h"
#include "MediaCatalogue.h"
#include "Sway.h"

#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>

#include <exception>
#include <filesystem>
#include <iostream>

using namespace Orna;
using namespace Orna::SampleMedia;

namespace {

// The engine's entries (each saved image) go to the standard output, which the build shows.
class CStandardOutputLogger : public ILogger
{
    void Write(const std::string& message) override { std::cout << message; }
};

// Installs the logger for as long as the program runs.
class CLoggerInstallation
{
public:
    CLoggerInstallation() { ILogger::SetLogger(new CStandardOutputLogger); }
    ~CLoggerInstallation() { ILogger::SetLogger(nullptr); }
    CLoggerInstallation(const CLoggerInstallation&) = delete;
    CLoggerInstallation& operator=(const CLoggerInstallation&) = delete;
};

// The frames of the models' animation, "sway", after their first frame, "stand".
const int SWAY_FRAMES = 8;

void WriteMedia(const std::filesystem::path& folder)
{
    for (const std::string& name : MediaFolders())
        std::filesystem::create_directories(folder / name);
    CImagesLoader images;
    for (const TSampleModel& model : SampleModels())
    {
        const CImage skin = model.PaintSkin();
        images.SaveToFile(&skin, (folder / "Textures" / model.SkinFile).string());
        const CMesh mesh = model.BuildMesh();
        CMD2Writer(mesh, skin.GetSize(), model.SkinFile, SwayFrames(mesh, SWAY_FRAMES))
            .Save((folder / "Models" / model.ModelFile).string());
    }
    for (const TSamplePicture& picture : SamplePictures())
    {
        const CImage image = picture.Paint();
        images.SaveToFile(&image, (folder / "Textures" / picture.File).string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: OrnaSampleMedia <folder>\n";
        return 2;
    }
    CLoggerInstallation logger;
    try
    {
        WriteMedia(argv[1]);
    }
    catch (const std::exception& failure)
    {
        std::cerr << "OrnaSampleMedia: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
