#include "ModelLoading.h"

#include "ModelFileReader.h"

#include <Orna/OrnaColor.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>

#include <fstream>
#include <iterator>

namespace Orna {

std::vector<unsigned char> ReadModelFile(const std::string& Filename)
{
    std::ifstream stream(NativePath(Filename), std::ios::binary);
    if (!stream)
        throw CBadModelFile("The file cannot be opened");
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::uint32_t WhiteVertexColor()
{
    return static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(CColor(255, 255, 255, 255)));
}

} // namespace Orna
