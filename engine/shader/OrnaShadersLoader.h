// CShadersLoader: compiles Cg source files into shader programs of one stage.
//
// The root registers two with the media manager, which owns them: vertex programs for "vcg", pixel programs for
// "pcg". Each compiles in a Cg context of its own, for the profile and with the options the active render system
// chose for its stage, entry function "main", and hands the program to the render system's CreateShader.
// Destroying the loader destroys its context and every program still alive in it, so programs are released
// first. Every loader installs the engine's Cg error callback, which turns any failing Cg call into a CException
// with the runtime's error text. Programs are not saved (the ILoader default raises).
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaLoader.h>
#include <Orna/OrnaRenderTypes.h>
#include <Orna/OrnaShaderBase.h>
#include <OrnaCg/Cg.h>

#include <string>

namespace Orna {

class CRenderSystemCapabilities;
class IRenderSystem;

class ORNA_EXPORT CShadersLoader : public ILoader<IShaderBase>
{
public:
    explicit CShadersLoader(TShaderType type);
    ~CShadersLoader() override;

    // A new program that the caller adopts (count 1). Needs an active render system. Raises CLoadingFailed when
    // the render system has no programs of this stage, or when the file does not compile (the message then
    // holds the Cg error and the compiler's listing).
    IShaderBase* LoadFromFile(const std::string& Filename) override;

private:
    void CheckSupport(const CRenderSystemCapabilities& capabilities, const std::string& Filename) const;
    // The compiled program; CLoadingFailed with the runtime's error and listing when it does not compile.
    CGprogram Compile(const IRenderSystem& renderSystem, const std::string& Filename) const;

    CGcontext m_Context;
    TShaderType m_Type;
};

} // namespace Orna
