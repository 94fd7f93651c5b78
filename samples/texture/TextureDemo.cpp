// TextureDemo: a textured cube built from six triangle strips, turning about two axes. "load <texturefile>"
// puts another image on it.
#include "CubeSample.h"

#include <Orna/OrnaBuffer.h>
#include <Orna/OrnaConsole.h>
#include <Orna/OrnaDeclaration.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaTexture.h>

#include <cstdint>

using namespace Orna;
using namespace Orna::Samples;

namespace {

struct TTexturedVertex
{
    float Position[3];
    std::uint32_t Color;
    float TexCoords[2];
};

// The six faces, four vertices each in strip order: x, y, z, u, v.
const float FACES[24][5] = {
    {-10, 10, -10, 0, 0}, {10, 10, -10, 1, 0},   {-10, -10, -10, 0, 1}, {10, -10, -10, 1, 1}, // z = -10
    {-10, 10, 10, 1, 0},  {-10, -10, 10, 1, 1},  {10, 10, 10, 0, 0},    {10, -10, 10, 0, 1},  // z = 10
    {-10, 10, 10, 0, 0},  {10, 10, 10, 1, 0},    {-10, 10, -10, 0, 1},  {10, 10, -10, 1, 1},  // y = 10
    {-10, -10, 10, 0, 1}, {-10, -10, -10, 0, 0}, {10, -10, 10, 1, 1},   {10, -10, -10, 1, 0}, // y = -10
    {10, 10, -10, 0, 0},  {10, 10, 10, 1, 0},    {10, -10, -10, 0, 1},  {10, -10, 10, 1, 1},  // x = 10
    {-10, 10, -10, 1, 0}, {-10, -10, -10, 1, 1}, {-10, 10, 10, 0, 0},   {-10, -10, 10, 0, 1}, // x = -10
};

class CSampleApp : public CCubeSample
{
public:
    // "load <texturefile>": the cube's new texture. It replaces the current one once it has loaded, so a file
    // that fails to load leaves the cube as it was.
    void Load(const std::string& textureFile)
    {
        CTexture loaded;
        loaded.CreateFromFile(textureFile, PXF_A8R8G8B8, 0);
        m_Texture = loaded;
    }

private:
    void BuildCube(IRenderSystem& renderSystem) override
    {
        const std::uint32_t white = static_cast<std::uint32_t>(renderSystem.ConvertColor(CColor(255, 255, 255)));
        TTexturedVertex vertices[24];
        for (int i = 0; i < 24; ++i)
            vertices[i] = {{FACES[i][0], FACES[i][1], FACES[i][2]}, white, {FACES[i][3], FACES[i][4]}};
        m_VertexBuffer = renderSystem.CreateVertexBuffer<TTexturedVertex>(24, 0, vertices);
        const TDeclarationElement elements[] = {
            {0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
            {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
            {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2},
        };
        m_Declaration = renderSystem.CreateDeclaration(elements, 3);
    }

    void AfterFrame() override
    {
        CConsole::Instance().RegisterCommand("load", Console::Bind(&CSampleApp::Load, *this), "load <texturefile>");
        Load("wall.bmp");
    }

    void DrawCube(IRenderSystem& renderSystem) override
    {
        renderSystem.SetTexture(0, m_Texture.GetTexture());
        renderSystem.SetDeclaration(m_Declaration);
        renderSystem.SetVB(0, m_VertexBuffer.GetBuffer(), sizeof(TTexturedVertex), 0, 23);
        for (unsigned long face = 0; face < 6; ++face)
            renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 4 * face, 2);
    }

    CBuffer<TTexturedVertex> m_VertexBuffer;
    CSmartPtr<IDeclaration> m_Declaration;
    CTexture m_Texture;
};

} // namespace

int main()
{
    return RunSample<CSampleApp>("ORNA Sample: TextureMapping");
}
