#include "ModelLoading.h"

#include "ModelFileReader.h"

#include <Orna/OrnaColor.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>

#include <fstream>

namespace Orna {

TFileBytes ReadModelFile(const std::string& Filename)
{
    std::ifstream stream(NativePath(Filename), std::ios::binary | std::ios::ate);
    if (!stream)
        throw CBadModelFile("The file cannot be opened");
    const std::streamoff size = stream.tellg();
    if (size < 0 || !stream.seekg(0))
        throw CBadModelFile("The file cannot be read");
    // Left uninitialised: the read fills every byte.
    TFileBytes bytes{std::unique_ptr<unsigned char[]>(new unsigned char[static_cast<std::size_t>(size)]),
                     static_cast<std::size_t>(size)};
    if (!stream.read(reinterpret_cast<char*>(bytes.Data.get()), size))
        throw CBadModelFile("The file cannot be read");
    return bytes;
}

std::uint32_t WhiteVertexColor()
{
    return static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(CColor(255, 255, 255, 255)));
}

} // namespace Orna
