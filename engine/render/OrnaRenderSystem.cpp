/*
 * Keeps a registry of named render targets, steps them through each frame, and holds the option
 * map. Targets enter through AttachRenderTarget, are initialised together, and are then drawn by
 * UpdateAllRenderTargets between the BeginScene and EndScene of the derived class. The registry
 * deletes the targets it still holds at Shutdown, while a detached one passes to the caller.
 * m_pRenderWindow points at the main window and must be set before the first frame step.
 */
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaRenderWindow.h>
#include <Orna/OrnaRoot.h>

namespace Orna {

namespace {

struct TBuiltInOption
{
    const char* Name;
    const char* Default;
    std::vector<std::string> PossibleValues;
};

// Each default also appears among its possible values. Nothing checks this, so a changed default
// needs a matching entry in its list.
const TBuiltInOption BUILT_IN_OPTIONS[] = {
    {"Video Mode", "640x480", {"320x200", "640x480", "800x600", "1024x768", "1280x1024", "1600x1200"}},
    {"Color Depth", "32", {"16", "32"}},
    {"Fullscreen", "no", {"yes", "no"}},
};

} // namespace

IRenderSystem::IRenderSystem()
    : m_pRenderWindow(nullptr), m_pCapabilities(new CRenderSystemCapabilities), m_VSProfile(CG_PROFILE_UNKNOWN),
      m_PSProfile(CG_PROFILE_UNKNOWN), m_VSOptions{nullptr, nullptr}, m_PSOptions{nullptr, nullptr},
      m_ClearColor(0xFF000000)
{
    // During construction this virtual call reaches the version of this class even if a derived
    // class overrides it, so a derived class has to add its own options from its own constructor.
    InitConfigOptions();
}

IRenderSystem::~IRenderSystem()
{
    delete m_pCapabilities;
}

IRenderWindow* IRenderSystem::Initialise(bool, const std::string&)
{
    return nullptr;
}

void IRenderSystem::Shutdown()
{
    // A render system outliving the root has no frame loop to stop, and must not build a new root to stop it.
    if (CRoot::IsCreated())
        CRoot::Instance().StopRendering();
    for (auto& [name, target] : m_RenderTargets)
        delete target;
    // With the map empty and the main window null, a second call finds nothing left to delete.
    m_RenderTargets.clear();
    m_pRenderWindow = nullptr;
    ILogger::Log("<-- Shutdown RenderSystem");
}

void IRenderSystem::InitConfigOptions()
{
    for (const TBuiltInOption& builtIn : BUILT_IN_OPTIONS)
    {
        _ConfigOption option;
        option.Name = builtIn.Name;
        option.Value = builtIn.Default;
        option.PossibleValues = builtIn.PossibleValues;
        option.Immutable = false;
        // Assignment through the key replaces an existing entry, so a repeated call puts the
        // built-in options back to their defaults and leaves options of other names alone.
        m_ConfigOptions[option.Name] = option;
    }
}

void IRenderSystem::SetConfigOption(const std::string& name, const std::string& value)
{
    auto option = m_ConfigOptions.find(name);
    if (option == m_ConfigOptions.end())
    {
        ILogger::Log("Option named \"%s\" does not exist !", name.c_str());
        return;
    }
    option->second.Value = value;
}

std::map<std::string, _ConfigOption> IRenderSystem::GetConfigOptions() const
{
    return m_ConfigOptions;
}

void IRenderSystem::AttachRenderTarget(IRenderTarget& target, bool isMainWindow)
{
    m_RenderTargets.insert({target.GetName(), &target});
    // The cast is not checked at run time: a target passed as the main window must really be an
    // IRenderWindow.
    if (isMainWindow)
        m_pRenderWindow = static_cast<IRenderWindow*>(&target);
}

IRenderTarget* IRenderSystem::DetachRenderTarget(const std::string& name)
{
    auto found = m_RenderTargets.find(name);
    if (found == m_RenderTargets.end())
        return nullptr;
    // The pointer is copied out first because erasing the entry invalidates the iterator.
    IRenderTarget* target = found->second;
    m_RenderTargets.erase(found);
    return target;
}

IRenderTarget* IRenderSystem::GetRenderTarget(const std::string& name)
{
    auto found = m_RenderTargets.find(name);
    return found == m_RenderTargets.end() ? nullptr : found->second;
}

void IRenderSystem::DestroyRenderTarget(const std::string& name)
{
    // For an unknown name this deletes a null pointer, which does nothing.
    delete DetachRenderTarget(name);
}

void IRenderSystem::InitAllRenderTargets()
{
    for (auto& [name, target] : m_RenderTargets)
    {
        target->ResetStatistics();
        target->Init();
    }
}

void IRenderSystem::UpdateAllRenderTargets()
{
    ORNA_ASSERT(m_pRenderWindow != NULL);

    // This asks the loop to stop but does not leave the function; the conditions below still
    // decide what is drawn in this call.
    if (m_pRenderWindow->IsClosed())
        CRoot::Instance().StopRendering();

    // The main window is drawn before the other targets, and it is the one target whose buffers
    // are swapped here.
    if (m_pRenderWindow->IsActive() && m_pRenderWindow->IsAutoUpdated())
    {
        BeginScene();
        m_pRenderWindow->Update();
        EndScene();
        m_pRenderWindow->SwapBuffers(false);
    }

    for (auto& [name, target] : m_RenderTargets)
    {
        // The main window has had its turn above, so it is skipped to avoid a second drawing in
        // the same frame. The others follow in the order of their names, by which the map is
        // sorted.
        if (target == m_pRenderWindow || !target->IsActive() || !target->IsAutoUpdated())
            continue;
        BeginScene();
        target->Update();
        EndScene();
    }
}

bool IRenderSystem::SetRenderApp(IRenderApp* app)
{
    if (!m_pRenderWindow)
        return false;
    m_pRenderWindow->SetRenderApp(app);
    return true;
}

bool IRenderSystem::SetRenderApp(IRenderApp* app, const std::string& targetName)
{
    IRenderTarget* target = GetRenderTarget(targetName);
    if (!target)
        return false;
    target->SetRenderApp(app);
    return true;
}

CGprofile IRenderSystem::GetShaderProfile(TShaderType type) const
{
    // Any type other than SHADER_VERTEX gets the pixel stage's profile.
    return type == SHADER_VERTEX ? m_VSProfile : m_PSProfile;
}

const char* const* IRenderSystem::GetShaderOptions(TShaderType type) const
{
    // The result points into this object, so it is valid only while the render system lives. Both
    // entries of each array start as null.
    return type == SHADER_VERTEX ? m_VSOptions : m_PSOptions;
}

const IRenderWindow* IRenderSystem::GetRenderWindow() const
{
    return m_pRenderWindow;
}

const CRenderSystemCapabilities* IRenderSystem::GetCapabilities() const
{
    return m_pCapabilities;
}

IRenderSystem& ActiveRenderSystem()
{
    IRenderSystem* pRenderSystem = CRoot::Instance().GetRenderSystem();
    ORNA_ASSERT(pRenderSystem != NULL);
    return *pRenderSystem;
}

} // namespace Orna
