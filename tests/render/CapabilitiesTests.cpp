/*
 * Pins the text a capabilities object writes to the log, once untouched and once after its setters
 * ran. The log capture is opened before Log() is called and its entries are compared whole, so a
 * change in wording, padding or order shows.
 */
#include "OrnaTestLog.h"

#include <Orna/OrnaRenderSystemCapabilities.h>

#include <gtest/gtest.h>

using namespace Orna;

TEST(Capabilities, FreshObjectReportsNothing)
{
    Tests::CLogCapture log;
    CRenderSystemCapabilities().Log();
    const std::vector<std::string> expected = {
        "RenderSystem capabilities :",
        "---------------------------",
        "* Texture units                    : 0",
        "* Hardware generation of mipmaps   : no",
        "* DXT Texture Compression          : no",
        "* Non-power-of-two textures        : no",
        "* Vertex programs (vertex shaders) : no",
        "* Fragment programs (pixel shaders): no",
    };
    EXPECT_EQ(expected, log.Entries());
}

TEST(Capabilities, ReportShowsWhatWasSet)
{
    CRenderSystemCapabilities capabilities;
    capabilities.SetNumTextureUnits(4);
    capabilities.SetCapability(CAP_HW_MIPMAPPING);
    capabilities.SetCapability(CAP_TEX_NON_POWER_2);
    // For a shader stage that is present the report prints its version string. No vertex version
    // is set here, so that line ends after the colon and space instead of saying yes.
    capabilities.SetCapability(CAP_VERTEX_SHADER);
    capabilities.SetCapability(CAP_PIXEL_SHADER);
    capabilities.SetMaxFragmentProgramVersion("fp20");
    // The second call replaces the first version, so the report shows arbfp1 alone.
    capabilities.SetMaxFragmentProgramVersion("arbfp1");

    Tests::CLogCapture log;
    capabilities.Log();
    const std::vector<std::string> expected = {
        "RenderSystem capabilities :",
        "---------------------------",
        "* Texture units                    : 4",
        "* Hardware generation of mipmaps   : yes",
        "* DXT Texture Compression          : no",
        "* Non-power-of-two textures        : yes",
        "* Vertex programs (vertex shaders) : ",
        "* Fragment programs (pixel shaders): arbfp1",
    };
    EXPECT_EQ(expected, log.Entries());
    EXPECT_FALSE(capabilities.HasCapability(CAP_DXT_COMPRESSION));
    // One matching bit is enough: compression is missing, mipmapping is set, and the combined mask
    // still answers true.
    EXPECT_TRUE(capabilities.HasCapability(static_cast<TCapability>(CAP_DXT_COMPRESSION | CAP_HW_MIPMAPPING)));
    EXPECT_EQ(4, capabilities.GetNumTextureUnits());
    EXPECT_EQ("", capabilities.GetMaxVertexProgramVersion());
}
