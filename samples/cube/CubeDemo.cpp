// CubeDemo: a cube with a colour at each corner, drawn from an indexed triangle list, turning about two axes.
#include "CubeSample.h"

#include <Orna/OrnaBuffer.h>
#include <Orna/OrnaDeclaration.h>
#include <Orna/OrnaRenderSystem.h>

#include <cstdint>

using namespace Orna;
using namespace Orna::Samples;

namespace {

// The vertex as the buffer holds it: 12 bytes of position, then 4 bytes of packed colour. The
// declaration in BuildCube lists the same fields in the same order, and DrawCube passes the
// struct's size as the stride, so a new field means changing the declaration too.
struct TCubeVertex
{
    float Position[3];
    std::uint32_t Color;
};

class CSampleApp : public CCubeSample
{
private:
    void BuildCube(IRenderSystem& renderSystem) override
    {
        // The index list below refers to these rows by number, 0 to 7, so moving a row changes the
        // faces.
        const struct
        {
            float Position[3];
            unsigned char Red, Green, Blue;
        } corners[8] = {
            {{-10, 10, -10}, 255, 0, 0},   {{10, 10, -10}, 0, 255, 0},     {{-10, -10, -10}, 0, 0, 255},
            {{10, -10, -10}, 0, 255, 255}, {{10, 10, 10}, 255, 0, 255},    {{-10, 10, 10}, 255, 255, 0},
            {{10, -10, 10}, 48, 176, 48},  {{-10, -10, 10}, 176, 48, 176},
        };
        TCubeVertex vertices[8];
        for (int i = 0; i < 8; ++i)
        {
            const auto& corner = corners[i];
            vertices[i] = {
                {corner.Position[0], corner.Position[1], corner.Position[2]},
                static_cast<std::uint32_t>(renderSystem.ConvertColor(CColor(corner.Red, corner.Green, corner.Blue)))};
        }
        // Two triangles a face, so six indices: 0, 1, 2 and 2, 1, 3 cover the face at z = -10. All
        // twelve triangles are wound the same way seen from outside the cube; swapping two indices
        // would turn that triangle inside out.
        const unsigned short indices[36] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 1, 4, 3, 3, 4, 6,
                                            5, 0, 7, 7, 0, 2, 5, 4, 0, 0, 4, 1, 2, 3, 7, 7, 3, 6};
        m_VertexBuffer = renderSystem.CreateVertexBuffer<TCubeVertex>(8, 0, vertices);
        m_IndexBuffer = renderSystem.CreateIndexBuffer<unsigned short>(36, 0, indices);
        const TDeclarationElement elements[] = {
            {0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
            {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
        };
        m_Declaration = renderSystem.CreateDeclaration(elements, 2);
    }

    void DrawCube(IRenderSystem& renderSystem) override
    {
        renderSystem.SetDeclaration(m_Declaration);
        renderSystem.SetVB(0, m_VertexBuffer.GetBuffer(), sizeof(TCubeVertex), 0, 7);
        renderSystem.SetIB(m_IndexBuffer.GetBuffer(), sizeof(unsigned short));
        // The 36 indices make these 12 triangles.
        renderSystem.DrawIndexedPrimitives(PT_TRIANGLELIST, 0, 12);
    }

    CBuffer<TCubeVertex> m_VertexBuffer;
    CBuffer<unsigned short> m_IndexBuffer;
    CSmartPtr<IDeclaration> m_Declaration;
};

} // namespace

int main()
{
    return RunSample<CSampleApp>("ORNA Sample: RotateCube");
}
