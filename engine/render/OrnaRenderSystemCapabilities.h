// CRenderSystemCapabilities: what the active render system's hardware can do.
//
// The render system owns one, created empty; the plug-in fills it once when its API starts and logs it. The
// engine reads it to choose between paths (texture fall-backs, shader support, automatic mipmaps).
#pragma once

#include <Orna/OrnaExport.h>

#include <cstdint>
#include <string>

namespace Orna {

// Bit flags, combined in one word.
enum TCapability
{
    CAP_HW_MIPMAPPING = 0x01,   // the API generates mipmap levels itself
    CAP_DXT_COMPRESSION = 0x02, // DXT1, DXT3 and DXT5 compressed textures
    CAP_TEX_NON_POWER_2 = 0x04, // texture sizes that are not powers of two
    CAP_VERTEX_SHADER = 0x08,   // vertex programs
    CAP_PIXEL_SHADER = 0x10     // fragment programs
};

class ORNA_EXPORT CRenderSystemCapabilities
{
public:
    CRenderSystemCapabilities();

    void SetNumTextureUnits(unsigned short count);
    unsigned short GetNumTextureUnits() const;

    // Adds flags; flags are never cleared.
    void SetCapability(TCapability capability);
    // True when any bit of `capability` is set.
    bool HasCapability(TCapability capability) const;

    // Names of the strongest program profiles found, for display only; a later call replaces the earlier value.
    void SetMaxVertexProgramVersion(const std::string& version);
    const std::string& GetMaxVertexProgramVersion() const;
    void SetMaxFragmentProgramVersion(const std::string& version);
    const std::string& GetMaxFragmentProgramVersion() const;

    // Writes the capability report to the engine log.
    void Log() const;

private:
    unsigned short m_NumTextureUnits;
    std::string m_MaxVertexProgramVersion;
    std::string m_MaxFragmentProgramVersion;
    std::uint32_t m_Capabilities;
};

} // namespace Orna
