#include <Orna/OrnaFile.h>
#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>

#include "internal/ChildProcess.h"
#include "internal/DevILDecoding.h"
#include "internal/ImageFileDecoding.h"
#include "internal/ImageFileReading.h"

#include <IL/il.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace Orna {

namespace {

// A name beside `path` for the file being written, with the same extension, so that DevIL picks the same writer.
std::string TemporaryPath(const std::string& path)
{
    const std::filesystem::path target(path);
    return (target.parent_path() /
            (target.stem().string() + ".saving-" + std::to_string(getpid()) + target.extension().string()))
        .string();
}

// A DevIL image, bound for one save and deleted on every way out of it.
class CBoundImage
{
public:
    CBoundImage()
    {
        ilGenImages(1, &m_Name);
        ilBindImage(m_Name);
    }

    ~CBoundImage()
    {
        ilBindImage(0);
        ilDeleteImages(1, &m_Name);
    }

    CBoundImage(const CBoundImage&) = delete;
    CBoundImage& operator=(const CBoundImage&) = delete;

private:
    ILuint m_Name = 0;
};

// The step of a save that failed, as the child writing the file leaves it.
enum TSaveStep : int
{
    SAVE_WRITE = 0,
    SAVE_TEX_IMAGE = 1
};

// In the child process: the picture as a DevIL image, written to `path` by the writer of its extension.
bool WriteWithDevIL(const CImage& pixels, const std::string& path, unsigned char* failedStep)
{
    CBoundImage bound;
    // ilTexImage copies the pixels: the cast only makes up for its missing const.
    if (!ilTexImage(pixels.GetSize().x, pixels.GetSize().y, 1, GetBytesPerPixel(PXF_A8R8G8B8), IL_BGRA,
                    IL_UNSIGNED_BYTE, const_cast<unsigned char*>(pixels.GetData())))
    {
        const TSaveStep step = SAVE_TEX_IMAGE;
        std::memcpy(failedStep, &step, sizeof(step));
        return false;
    }
    return ilSaveImage(path.c_str()) == IL_TRUE;
}

} // namespace

CImagesLoader::CImagesLoader()
{
    ilInit();
    // Saved images are handed over with the top row first, in BGRA (the bytes of PXF_A8R8G8B8); saving replaces
    // files. Loading does not use this state: files are decoded by the engine, or by DevIL in a child process.
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_ORIGIN_SET);
    ilEnable(IL_FILE_OVERWRITE);
    ilSetInteger(IL_FORMAT_MODE, IL_BGRA);
    ilEnable(IL_FORMAT_SET);
}

CImagesLoader::~CImagesLoader()
{
    ilShutDown();
}

CImage* CImagesLoader::LoadFromFile(const std::string& Filename)
{
    std::unique_ptr<CImage> image;
    try
    {
        const CImageFileBytes file(NativePath(Filename));
        TDecodedImage decoded =
            DecodeImageFile(file.File(), CFile(Filename).Extension(), ENGINE_IMAGE_LIMITS, DEVIL_MILLISECONDS);
        image.reset(new CImage(CVector2<int>(decoded.Width, decoded.Height), PXF_A8R8G8B8, std::move(decoded.Pixels)));
    }
    catch (const CBadImageFile& e)
    {
        if (ILogger::IsInstalled())
            ILogger::Log("Refused image : %s : %s", Filename.c_str(), e.what());
        ORNA_THROW(CLoadingFailed(Filename, "DevIL error : call to ilLoadImage failed", "CImagesLoader::LoadFromFile"));
    }
    ILogger::Log("Load of the image : %s", Filename.c_str());
    return image.release();
}

void CImagesLoader::SaveToFile(const CImage* Object, const std::string& Filename)
{
    CImage pixels(Object->GetSize(), PXF_A8R8G8B8);
    pixels.CopyImage(*Object);
    // An image made by ilTexImage starts with its bottom row; each writer puts the rows in its format's order.
    pixels.Flip();
    // From an image without pixels ilTexImage would make one pixel of undefined value: that is refused as its
    // failure.
    if (!pixels.GetData())
        ORNA_THROW(CLoadingFailed(Filename, "DevIL error : call to ilTexImage failed", "CImagesLoader::SaveToFile"));
    const std::string path = NativePath(Filename);
    const std::string temporary = TemporaryPath(path);
    // DevIL writes in a child process, which its writers cannot take down with them (libjpeg ends the process on a
    // picture wider than 65500 pixels), beside the file, which the picture replaces only when it is whole.
    const CSharedBlock failedStep(sizeof(TSaveStep));
    const TChildResult result =
        RunInChildProcess([&] { return WriteWithDevIL(pixels, temporary, failedStep.Data()); }, DEVIL_MILLISECONDS);
    std::error_code error;
    if (result.Outcome == CHILD_SUCCEEDED)
        std::filesystem::rename(temporary, path, error);
    if (result.Outcome != CHILD_SUCCEEDED || error)
    {
        std::filesystem::remove(temporary, error);
        TSaveStep step;
        std::memcpy(&step, failedStep.Data(), sizeof(step));
        ORNA_THROW(CLoadingFailed(Filename,
                                  step == SAVE_TEX_IMAGE ? "DevIL error : call to ilTexImage failed"
                                                         : "DevIL error : call to ilSaveImage failed",
                                  "CImagesLoader::SaveToFile"));
    }
    ILogger::Log("Save of the image : %s", Filename.c_str());
}

} // namespace Orna
