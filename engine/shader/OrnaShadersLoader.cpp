/*
 * Compiles a Cg source file for the active render system, which then wraps the program as a
 * shader. Each loader handles one program type and keeps one Cg context for its lifetime. Loading
 * checks the capability before it compiles, so an unsupported type fails without touching the
 * file. Cg errors become exceptions in a callback, and those raised while compiling leave as
 * CLoadingFailed.
 */
#include <Orna/OrnaException.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaShadersLoader.h>

namespace Orna {

namespace {

const char* const LOAD = "CShadersLoader::LoadFromFile";

// Called by the Cg runtime inside the failing call; the exception leaves through that call to its caller.
void ThrowCgError()
{
    throw CException(cgGetErrorString(cgGetError()));
}

} // namespace

CShadersLoader::CShadersLoader(TShaderType type) : m_Context(nullptr), m_Type(type)
{
    // Installed before the context is created, so that a failure there raises too.
    cgSetErrorCallback(&ThrowCgError);
    m_Context = cgCreateContext();
}

CShadersLoader::~CShadersLoader()
{
    // Programs still in the context go with it, which is why ~IShaderBase catches the error for a
    // program already gone.
    if (m_Context)
        cgDestroyContext(m_Context);
}

IShaderBase* CShadersLoader::LoadFromFile(const std::string& Filename)
{
    IRenderSystem& renderSystem = ActiveRenderSystem();
    CheckSupport(*renderSystem.GetCapabilities(), Filename);
    return renderSystem.CreateShader(Compile(renderSystem, Filename), m_Type);
}

void CShadersLoader::CheckSupport(const CRenderSystemCapabilities& capabilities, const std::string& Filename) const
{
    if (m_Type == SHADER_VERTEX && !capabilities.HasCapability(CAP_VERTEX_SHADER))
        ORNA_THROW(CLoadingFailed(Filename, "Vertex programs (shaders) not supported !", LOAD));
    if (m_Type == SHADER_PIXEL && !capabilities.HasCapability(CAP_PIXEL_SHADER))
        ORNA_THROW(CLoadingFailed(Filename, "Fragment programs (pixel shaders) not supported !", LOAD));
}

CGprogram CShadersLoader::Compile(const IRenderSystem& renderSystem, const std::string& Filename) const
{
    // The runtime only reads the option list.
    const char** options = const_cast<const char**>(renderSystem.GetShaderOptions(m_Type));
    try
    {
        return cgCreateProgramFromFile(m_Context, CG_SOURCE, NativePath(Filename).c_str(),
                                       renderSystem.GetShaderProfile(m_Type), "main", options);
    }
    catch (const CException& e)
    {
        // The listing adds the compiler's own messages to the general error text.
        ORNA_THROW(CLoadingFailed(Filename, std::string(e.what()) + "\n" + cgGetLastListing(m_Context), LOAD));
    }
}

} // namespace Orna
