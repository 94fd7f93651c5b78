#include <Orna/OrnaFile.h>
#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>

#include <IL/il.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace Orna {

namespace {

// DevIL reads files through these functions, over a copy of the file in memory. Its decoders do not all check
// what their reads return: the part of a read beyond the end of the file is therefore always zeros, never what
// the decoder's buffer held before (a cut PNG file made libpng loop on such leftovers).
struct TFileInMemory
{
    std::vector<char> Bytes;
    std::size_t Position = 0;
    // DevIL's PNM decoder frees the image it decodes into when its pixel data comes short, and that image is
    // freed a second time when it is deleted. For those files a short read is completed with zeros.
    bool CompleteShortReads = false;
};

bool IsPortableAnymap(const std::vector<char>& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7';
}

ILHANDLE ILAPIENTRY OpenFile(ILconst_string name)
{
    try
    {
        std::ifstream stream(name, std::ios::binary);
        if (!stream)
            return nullptr;
        std::unique_ptr<TFileInMemory> file(new TFileInMemory);
        file->Bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        file->CompleteShortReads = IsPortableAnymap(file->Bytes);
        return file.release();
    }
    catch (...)
    {
        // Nothing may unwind through DevIL; a file that cannot be held is a file that cannot be opened.
        return nullptr;
    }
}

void ILAPIENTRY CloseFile(ILHANDLE handle)
{
    delete static_cast<TFileInMemory*>(handle);
}

ILboolean ILAPIENTRY AtEndOfFile(ILHANDLE handle)
{
    const TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    return file->Position >= file->Bytes.size() ? IL_TRUE : IL_FALSE;
}

ILint ILAPIENTRY ReadByte(ILHANDLE handle)
{
    TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    if (file->Position >= file->Bytes.size())
        return IL_EOF;
    return static_cast<unsigned char>(file->Bytes[file->Position++]);
}

ILint ILAPIENTRY ReadBlock(void* buffer, ILuint size, ILuint count, ILHANDLE handle)
{
    TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    const std::size_t wanted = static_cast<std::size_t>(size) * count;
    const std::size_t left = file->Position < file->Bytes.size() ? file->Bytes.size() - file->Position : 0;
    const std::size_t read = std::min(wanted, left);
    if (read > 0)
        std::memcpy(buffer, file->Bytes.data() + file->Position, read);
    if (read < wanted)
        std::memset(static_cast<char*>(buffer) + read, 0, wanted - read);
    file->Position += read;
    if (read < wanted && file->CompleteShortReads)
        return static_cast<ILint>(count);
    return static_cast<ILint>(size == 0 ? 0 : read / size);
}

ILint ILAPIENTRY SeekFile(ILHANDLE handle, ILint offset, ILint origin)
{
    TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    const std::int64_t base = origin == IL_SEEK_CUR   ? static_cast<std::int64_t>(file->Position)
                              : origin == IL_SEEK_END ? static_cast<std::int64_t>(file->Bytes.size())
                                                      : 0;
    if (base + offset < 0)
        return -1;
    file->Position = static_cast<std::size_t>(base + offset);
    return 0;
}

ILint ILAPIENTRY TellFile(ILHANDLE handle)
{
    return static_cast<ILint>(static_cast<TFileInMemory*>(handle)->Position);
}

// A DevIL image, bound for one load or save and deleted on every way out of it.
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

// Whether the bound image holds at least width x height pixels of 8-bit BGRA, as it must before it is copied.
bool HoldsBgraPixels(ILint width, ILint height)
{
    if (width <= 0 || height <= 0 || !ilGetData())
        return false;
    if (ilGetInteger(IL_IMAGE_FORMAT) != IL_BGRA || ilGetInteger(IL_IMAGE_TYPE) != IL_UNSIGNED_BYTE ||
        ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 4)
        return false;
    const ILint size = ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
    return size > 0 && static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 <=
                           static_cast<std::uint64_t>(size);
}

// A copy of the bound image. DevIL delivers the BGRA format it was asked for, but keeps 16-bit and floating-point
// channels as they are in the file: those are converted first.
std::unique_ptr<CImage> CopyBoundImage(const std::string& Filename)
{
    if ((ilGetInteger(IL_IMAGE_FORMAT) != IL_BGRA || ilGetInteger(IL_IMAGE_TYPE) != IL_UNSIGNED_BYTE) &&
        !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE))
        ORNA_THROW(
            CLoadingFailed(Filename, "DevIL error : call to ilConvertImage failed", "CImagesLoader::LoadFromFile"));

    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (!HoldsBgraPixels(width, height))
        ORNA_THROW(CLoadingFailed(Filename, "DevIL error : the decoded image is not width x height 8-bit BGRA pixels",
                                  "CImagesLoader::LoadFromFile"));
    return std::unique_ptr<CImage>(new CImage(CVector2<int>(width, height), PXF_A8R8G8B8, ilGetData()));
}

} // namespace

CImagesLoader::CImagesLoader()
{
    ilInit();
    ilSetRead(OpenFile, CloseFile, AtEndOfFile, ReadByte, ReadBlock, SeekFile, TellFile);
    // Loaded images come with the top row first, in BGRA (the bytes of PXF_A8R8G8B8); saving replaces files.
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_ORIGIN_SET);
    ilEnable(IL_FILE_OVERWRITE);
    ilSetInteger(IL_FORMAT_MODE, IL_BGRA);
    ilEnable(IL_FORMAT_SET);
}

CImagesLoader::~CImagesLoader()
{
    ilResetRead();
    ilShutDown();
}

CImage* CImagesLoader::LoadFromFile(const std::string& Filename)
{
    std::unique_ptr<CImage> image;
    {
        CBoundImage bound;
        if (!ilLoadImage(NativePath(Filename).c_str()))
            ORNA_THROW(
                CLoadingFailed(Filename, "DevIL error : call to ilLoadImage failed", "CImagesLoader::LoadFromFile"));
        image = CopyBoundImage(Filename);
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
    {
        CBoundImage bound;
        // ilTexImage copies the pixels: the cast only makes up for its missing const. From an image without
        // pixels it would make one pixel of undefined value, so that is refused as a failure of this step.
        if (!pixels.GetData() || !ilTexImage(pixels.GetSize().x, pixels.GetSize().y, 1, GetBytesPerPixel(PXF_A8R8G8B8),
                                             IL_BGRA, IL_UNSIGNED_BYTE, const_cast<unsigned char*>(pixels.GetData())))
            ORNA_THROW(
                CLoadingFailed(Filename, "DevIL error : call to ilTexImage failed", "CImagesLoader::SaveToFile"));
        if (!ilSaveImage(NativePath(Filename).c_str()))
            ORNA_THROW(
                CLoadingFailed(Filename, "DevIL error : call to ilSaveImage failed", "CImagesLoader::SaveToFile"));
    }
    ILogger::Log("Save of the image : %s", Filename.c_str());
}

} // namespace Orna
