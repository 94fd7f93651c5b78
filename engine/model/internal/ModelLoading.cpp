/*
 * Loads a model file into 4-byte records for the decoders, turning a failed open or read into
 * CBadModelFile, and asks the active render system for the vertex colour.
 */
#include "ModelLoading.h"

#include "foundation/internal/RegularFile.h"

#include <Orna/OrnaColor.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>

namespace Orna {

TFileBytes ReadModelFile(const std::string& Filename)
{
    CRegularFile file(NativePath(Filename));
    if (file.State() != CRegularFile::FILE_OPENED)
        throw CBadModelFile("The file cannot be opened");
    TFileBytes bytes = FileBytesOfSize(file.Size(), CRegularFile::MAX_READ_SHIFT + 1);
    unsigned char* records = reinterpret_cast<unsigned char*>(bytes.Records.data());
    // The shift is rounded up to a multiple of 4, 5 becoming 8 and 8 staying 8, so that the file's
    // first byte falls on a record boundary.
    bytes.Start = (CRegularFile::FastReadShift(records) + 3) / 4 * 4;
    // A file that ends before the size it had when it was opened is refused.
    std::size_t read;
    if (!file.ReadUpTo(records + bytes.Start, bytes.Size, read) || read < bytes.Size)
        throw CBadModelFile("The file cannot be read");
    return bytes;
}

std::uint32_t WhiteVertexColor()
{
    return static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(CColor(255, 255, 255, 255)));
}

} // namespace Orna
