// What opening the main window logs and sets up: the GL start-up, the capability report and the default state,
// for the first context and again for a context after a shutdown, on the headless window layer.
#include "OrnaTestDisplay.h"

#include <Orna/OrnaRenderSystemCapabilities.h>

#include <GL/gl.h>

#include <algorithm>

using namespace Orna;
using namespace Orna::Tests;

namespace {

class CGLStartUpTest : public CDisplayTest
{
protected:
    // The log from the first entry that is `first`, `count` entries long.
    std::vector<std::string> LogFrom(const std::string& first, std::size_t count)
    {
        const std::vector<std::string>& entries = Log().Entries();
        auto start = std::find(entries.begin(), entries.end(), first);
        const std::size_t left = static_cast<std::size_t>(entries.end() - start);
        return std::vector<std::string>(start, start + static_cast<std::ptrdiff_t>(std::min(count, left)));
    }

    std::size_t Count(const std::string& entry)
    {
        return static_cast<std::size_t>(std::count(Log().Entries().begin(), Log().Entries().end(), entry));
    }
};

TEST_F(CGLStartUpTest, Initialise_LogsTheStartUpAndTheCapabilitiesMesaOffers)
{
    OpenWindow(200, 150);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);

    const std::vector<std::string> expected = {
        "--> Initialise Root",
        "--> Starting Win32GL Subsystem",
        "--> Create Win32 render window",
        "Window layer Headless started",
        // In a window the depth is the screen's, which for the headless layer is 24.
        "Created CWin32Window 'Orna Test Window' : 200x150, 24bpp",
        "--> Initialise OpenGL",
        "ATI fragment shader not supported by Orna Engine (Cg Compiler)",
        "RenderSystem capabilities :",
        "---------------------------",
        "* Texture units                    : " + std::to_string(units),
        "* Hardware generation of mipmaps   : yes",
        "* DXT Texture Compression          : yes",
        "* Non-power-of-two textures        : yes",
        "* Vertex programs (vertex shaders) : arbvp1",
        "* Fragment programs (pixel shaders): arbfp1",
    };
    EXPECT_EQ(expected, LogFrom("--> Initialise Root", expected.size()));
    EXPECT_GT(units, 1);
}

TEST_F(CGLStartUpTest, StartUp_LeavesTheDefaultState)
{
    OpenWindow(64, 64);
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    GLint hint = 0;
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &hint);
    GLfloat clear[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GL_SMOOTH, shading);
    EXPECT_EQ(GL_NICEST, hint);
    EXPECT_EQ((std::vector<GLfloat>{0, 0, 0, 1}), std::vector<GLfloat>(clear, clear + 4));
    EXPECT_EQ(1.0f, depth);
}

TEST_F(CGLStartUpTest, InitialiseAfterShutdown_StartsTheNewContextAgain)
{
    OpenWindow(64, 64);
    RenderSystem().Shutdown();
    OpenWindow(80, 60);

    EXPECT_EQ(2u, Count("--> Initialise OpenGL"));
    EXPECT_EQ(2u, Count("RenderSystem capabilities :"));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    CSmartPtr<IBufferBase> buffer(RenderSystem().CreateVB(4, 4, 0));
    EXPECT_NE(nullptr, buffer->Lock(0, 0, 0));
    buffer->Unlock();
}

} // namespace
