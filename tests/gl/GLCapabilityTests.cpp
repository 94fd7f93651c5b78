// Capabilities from a context's extension string: an extension counts when its name occurs anywhere in it.
#include "OrnaOGLRenderSystem.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaRenderSystemCapabilities.h>

#include <gtest/gtest.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// One row: what the context reports, then what detection must make of it. An empty version string
// means that no version of that kind is expected.
struct TCase
{
    const char* Extensions;
    unsigned short Units; // reported by the context
    unsigned short ExpectedUnits;
    unsigned int Capabilities; // the TCapability flags expected
    const char* VertexVersion;
    const char* FragmentVersion;
};

// Folds the capabilities into one mask, so that comparing it catches flags set by mistake as well
// as missing ones. Just the five listed here are looked at; a new capability has to be added to
// the list to be checked.
unsigned int Flags(const CRenderSystemCapabilities& capabilities)
{
    unsigned int flags = 0;
    for (TCapability capability :
         {CAP_HW_MIPMAPPING, CAP_DXT_COMPRESSION, CAP_TEX_NON_POWER_2, CAP_VERTEX_SHADER, CAP_PIXEL_SHADER})
    {
        if (capabilities.HasCapability(capability))
            flags |= capability;
    }
    return flags;
}

// Without GL_ARB_multitexture the reported unit count is ignored: 8 becomes 1 in the first row,
// while 4 stays 4 in the second. Versions follow a fixed ranking and not the order of the names in
// the string, so GL_NV_vertex_program3 gives vp40 even when it stands first. A pixel shader needs
// either the register combiners together with a texture shader, giving fp20, or
// GL_ARB_fragment_program, which gives arbfp1 or better.
const TCase CASES[] = {
    {"", 8, 1, 0, "", ""},
    {"GL_ARB_multitexture GL_SGIS_generate_mipmap", 4, 4, CAP_HW_MIPMAPPING, "", ""},
    // Both compression extensions are needed.
    {"GL_ARB_texture_compression", 1, 1, 0, "", ""},
    {"GL_EXT_texture_compression_s3tc", 1, 1, 0, "", ""},
    {"GL_ARB_texture_compression GL_EXT_texture_compression_s3tc", 1, 1, CAP_DXT_COMPRESSION, "", ""},
    {"GL_ARB_texture_non_power_of_two", 1, 1, CAP_TEX_NON_POWER_2, "", ""},
    // The NVIDIA vertex options count only with the ARB vertex programs, and the later one wins.
    {"GL_NV_vertex_program3", 1, 1, 0, "", ""},
    {"GL_ARB_vertex_program", 1, 1, CAP_VERTEX_SHADER, "arbvp1", ""},
    {"GL_ARB_vertex_program GL_NV_vertex_program2_option", 1, 1, CAP_VERTEX_SHADER, "vp30", ""},
    {"GL_NV_vertex_program3 GL_ARB_vertex_program GL_NV_vertex_program2_option", 1, 1, CAP_VERTEX_SHADER, "vp40", ""},
    // A longer name that begins with the one searched for counts as well.
    {"GL_NV_register_combiners2 GL_NV_texture_shader3", 1, 1, CAP_PIXEL_SHADER, "", "fp20"},
    {"GL_NV_register_combiners2", 1, 1, 0, "", ""},
    {"GL_NV_register_combiners2 GL_NV_texture_shader GL_ARB_fragment_program", 1, 1, CAP_PIXEL_SHADER, "", "arbfp1"},
    {"GL_ARB_fragment_program GL_NV_fragment_program_option", 1, 1, CAP_PIXEL_SHADER, "", "fp30"},
    {"GL_ARB_fragment_program GL_NV_fragment_program_option GL_NV_fragment_program2", 1, 1, CAP_PIXEL_SHADER, "",
     "fp40"},
    {"GL_NV_fragment_program2", 1, 1, 0, "", ""},
    {"GL_ATI_fragment_shader", 1, 1, 0, "", ""},
};

TEST(GLCapabilities, DetectCapabilities_ReadsTheExtensionString)
{
    // Detection may write to the log, as the row with GL_ATI_fragment_shader does, so the capture
    // must live through the whole loop.
    CLogCapture log;
    for (const TCase& test : CASES)
    {
        // A new object for each row, so that flags and versions found for one string cannot carry
        // over to the next.
        CRenderSystemCapabilities capabilities;
        COGLRenderSystem::DetectCapabilities(test.Extensions, test.Units, capabilities);
        EXPECT_EQ(test.Capabilities, Flags(capabilities)) << test.Extensions;
        EXPECT_EQ(test.ExpectedUnits, capabilities.GetNumTextureUnits()) << test.Extensions;
        EXPECT_EQ(test.VertexVersion, capabilities.GetMaxVertexProgramVersion()) << test.Extensions;
        EXPECT_EQ(test.FragmentVersion, capabilities.GetMaxFragmentProgramVersion()) << test.Extensions;
    }
}

TEST(GLCapabilities, AtiFragmentShader_IsOnlyLogged)
{
    CLogCapture log;
    CRenderSystemCapabilities capabilities;
    COGLRenderSystem::DetectCapabilities("GL_ATI_fragment_shader", 1, capabilities);
    // Compares the whole list of entries, so a second message would fail the test as surely as a
    // missing one.
    EXPECT_EQ(std::vector<std::string>{"ATI fragment shader not supported by Orna Engine (Cg Compiler)"},
              log.Entries());
}

} // namespace
