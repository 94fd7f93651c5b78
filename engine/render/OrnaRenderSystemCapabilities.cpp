/*
 * Records what the graphics hardware supports and writes it to the log as a table. Capabilities
 * are bits combined in one word, so setting one leaves the others as they are; the texture unit
 * count and the program versions are stored beside it. A new object reports no support at all, so
 * it has to be filled before its answers or its log mean anything.
 */
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaStringConverter.h>

namespace Orna {

CRenderSystemCapabilities::CRenderSystemCapabilities() : m_NumTextureUnits(0), m_Capabilities(0)
{
}

void CRenderSystemCapabilities::SetNumTextureUnits(unsigned short count)
{
    m_NumTextureUnits = count;
}

unsigned short CRenderSystemCapabilities::GetNumTextureUnits() const
{
    return m_NumTextureUnits;
}

void CRenderSystemCapabilities::SetCapability(TCapability capability)
{
    m_Capabilities |= capability;
}

bool CRenderSystemCapabilities::HasCapability(TCapability capability) const
{
    // A value made of several bits counts as present as soon as one of them is set.
    return (m_Capabilities & capability) != 0;
}

void CRenderSystemCapabilities::SetMaxVertexProgramVersion(const std::string& version)
{
    m_MaxVertexProgramVersion = version;
}

const std::string& CRenderSystemCapabilities::GetMaxVertexProgramVersion() const
{
    return m_MaxVertexProgramVersion;
}

void CRenderSystemCapabilities::SetMaxFragmentProgramVersion(const std::string& version)
{
    m_MaxFragmentProgramVersion = version;
}

const std::string& CRenderSystemCapabilities::GetMaxFragmentProgramVersion() const
{
    return m_MaxFragmentProgramVersion;
}

void CRenderSystemCapabilities::Log() const
{
    // Each result is a temporary string that lives until the end of its Log call, which keeps the
    // c_str() passed there valid.
    auto yesNo = [this](TCapability capability) { return CStringConverter::ToString(HasCapability(capability), true); };

    ILogger::Log("RenderSystem capabilities :");
    ILogger::Log("---------------------------");
    ILogger::Log("* Texture units                    : %d", m_NumTextureUnits);
    ILogger::Log("* Hardware generation of mipmaps   : %s", yesNo(CAP_HW_MIPMAPPING).c_str());
    ILogger::Log("* DXT Texture Compression          : %s", yesNo(CAP_DXT_COMPRESSION).c_str());
    ILogger::Log("* Non-power-of-two textures        : %s", yesNo(CAP_TEX_NON_POWER_2).c_str());
    // The capability bit decides, not the version text: a version set without its bit is still
    // logged as "no".
    if (HasCapability(CAP_VERTEX_SHADER))
        ILogger::Log("* Vertex programs (vertex shaders) : %s", m_MaxVertexProgramVersion.c_str());
    else
        ILogger::Log("* Vertex programs (vertex shaders) : no");
    if (HasCapability(CAP_PIXEL_SHADER))
        ILogger::Log("* Fragment programs (pixel shaders): %s", m_MaxFragmentProgramVersion.c_str());
    else
        ILogger::Log("* Fragment programs (pixel shaders): no");
}

} // namespace Orna
