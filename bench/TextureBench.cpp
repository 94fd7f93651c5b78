// Texture creation through CTexture beside the same work in raw OpenGL, in the engine's window: the first upload
// of an image (a new texture object, its levels, the texels, the mipmap levels the driver generates) and a later
// upload of the whole image into the texture that exists (after its memory copy was changed).
//
// Both sides finish their GL work (glFinish) inside the time measured. Images are 512 x 512 PXF_A8R8G8B8, as GL
// takes them (BGRA bytes), with every mipmap level.
#include "OrnaBench.h"
#include "OrnaBenchEngine.h"
#include "OrnaBenchScene.h"
#include "OrnaRawGL.h"
#include "OrnaRawProgram.h"

#include <Orna/OrnaImage.h>
#include <Orna/OrnaTexture.h>

using namespace Orna;
using namespace Orna::Bench;

namespace {

const int TEXTURES = 4;
const double TARGET = 1.1;
const CVector2<int> SIZE(512, 512);

CImage TextureImage()
{
    CImage image(SIZE, PXF_A8R8G8B8);
    image.CopyImage(CheckerImage());
    return image;
}

void FirstUpload(benchmark::State& state)
{
    CBenchEngine& engine = CBenchEngine::Instance();
    CRawProgram raw;
    const CImage image = TextureImage();
    MeasureAgainstLimit(
        state, TARGET,
        [&] {
            for (int texture = 0; texture < TEXTURES; ++texture)
            {
                CTexture created;
                created.CreateFromImage(image, PXF_A8R8G8B8, 0, "");
            }
            glFinish();
        },
        [&] {
            raw.Prepare([&] {
                for (int texture = 0; texture < TEXTURES; ++texture)
                {
                    const GLuint created = RawTexture(image);
                    glDeleteTextures(1, &created);
                }
                glFinish();
            });
        });
    static_cast<void>(engine);
}

void LaterUpload(benchmark::State& state)
{
    CBenchEngine::Instance();
    CRawProgram raw;
    const CImage image = TextureImage();
    CTexture texture;
    texture.CreateFromImage(image, PXF_A8R8G8B8, 0, "");
    GLuint rawTexture = 0;
    raw.Prepare([&] { rawTexture = RawTexture(image); });
    MeasureAgainstLimit(
        state, TARGET,
        [&] {
            for (int upload = 0; upload < TEXTURES; ++upload)
                texture.Update();
            glFinish();
        },
        [&] {
            raw.Prepare([&] {
                glBindTexture(GL_TEXTURE_2D, rawTexture);
                for (int upload = 0; upload < TEXTURES; ++upload)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SIZE.x, SIZE.y, GL_BGRA, GL_UNSIGNED_BYTE, image.GetData());
                glFinish();
            });
        });
}

} // namespace

BENCHMARK(FirstUpload)->Name("Texture/FirstUpload")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LaterUpload)->Name("Texture/LaterUpload")->UseRealTime()->Unit(benchmark::kMillisecond);
