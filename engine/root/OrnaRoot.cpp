/*
 * Builds the engine's managers in dependency order, loads the rendering plug-ins, runs the frame
 * loop and takes everything down again. Plug-ins and render targets reach the root through
 * Instance() while it is still being built, so the instance pointer and the timer are set before a
 * plug-in starts. Rendering needs an active render system, chosen through SetRenderSystem directly
 * or by RestoreConfig. Shutdown and a failed construction share TakeDown, and the terminate
 * handler ends in Shutdown as well.
 */
#include <Orna/OrnaConsole.h>
#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaDynLibManager.h>
#include <Orna/OrnaException.h>
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaMD2Loader.h>
#include <Orna/OrnaMDLQ1Loader.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaPlatformManager.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaResourceManager.h>
#include <Orna/OrnaRoot.h>
#include <Orna/OrnaShadersLoader.h>
#include <Orna/OrnaVersion.h>
#include <Orna/OrnaXMLConfigFile.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace Orna {

namespace {

// The rendering plug-ins, in load order.
const char* const PLUGINS[] = {"GLBackend.dll"};

// RestoreConfig and SaveConfig share this name, so one reads what the other wrote.
const char* const CONFIG_FILE = "config.xml";

// The message of the exception being handled, for a terminate that finds no last exception.
std::string CurrentExceptionMessage()
{
    std::exception_ptr current = std::current_exception();
    if (!current)
        return "Unknown";
    try
    {
        // Rethrowing is how the type behind an exception_ptr is found; anything not derived from
        // std::exception yields "Unknown".
        std::rethrow_exception(current);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "Unknown";
    }
}

void ShowErrorDialog(const std::string& message)
{
    try
    {
        // Any exception on the way to the dialog sends the message to the error stream instead, so
        // the terminate handler can carry on.
        CPlatformManager::Instance().CreateErrorDialog()->Show(message);
    }
    catch (...)
    {
        std::cerr << "Orna Exception\n" << message << std::endl;
    }
}

} // namespace

CRoot::CRoot()
    : m_pActiveRenderSystem(nullptr), m_pTimer(nullptr), m_Stop(false), m_LogOpened(false), m_PreviousTerminate(nullptr)
{
    // A constructor that throws never gets its destructor run, so the cleanup has to happen here.
    try
    {
        Construct();
    }
    catch (...)
    {
        // Only what the construction built goes: when the log could not be opened, nothing after it was built
        // and the logger installed before, if any, stays the application's.
        if (m_LogOpened)
        {
            TakeDown();
            ILogger::Log("<-- Shutdown Root");
            ILogger::Destroy();
        }
        std::set_terminate(m_PreviousTerminate);
        // Cleared after TakeDown, because the stop functions of plug-ins may still ask for the
        // root.
        _SetInstance(nullptr);
        throw;
    }
}

void CRoot::Construct()
{
    m_Plugins.clear();
    m_RenderSystems.clear();
    m_Version.clear();

    // Plug-ins loaded below reach this root through Instance() while it is being built.
    _SetInstance(this);
    m_PreviousTerminate = std::set_terminate(&CRoot::_TermHandler);
    ILogger::SetLogger(new CLoggerFile("orna.log"));
    m_LogOpened = true;

    CDynLibManager::Create();
    CResourceManager::Create();
    CMediaManager::Create();
    CPlatformManager::Create();
    CFontManager::Create();
    // Must come before the plug-ins: a render target takes this timer in its constructor and reads
    // it immediately.
    m_pTimer = CPlatformManager::Instance().CreateTimer();
    CConsole::Create();
    RegisterLoaders();

    m_pActiveRenderSystem = nullptr;
    m_Version = VersionText();
    for (const char* plugin : PLUGINS)
        LoadPlugin(plugin);
}

void CRoot::RegisterLoaders()
{
    CMediaManager& media = CMediaManager::Instance();
    media.RegisterLoader(new CImagesLoader, "bmp, dds, jpg, pcx, png, pnm, raw, sgi, tga, tif");
    media.RegisterLoader(new CMD2Loader, "md2");
    media.RegisterLoader(new CMDLQ1Loader, "mdl");
    // One loader class serves both shader kinds; the extension decides the type, vcg for vertex
    // and pcg for pixel programs.
    media.RegisterLoader(new CShadersLoader(SHADER_VERTEX), "vcg");
    media.RegisterLoader(new CShadersLoader(SHADER_PIXEL), "pcg");
}

void CRoot::TakeDown()
{
    CConsole::Destroy();
    CFontManager::Destroy();
    CResourceManager::Destroy();
    CMediaManager::Destroy();
    if (m_pTimer)
    {
        // The timer goes back while the platform manager still exists, since only that manager
        // holds the function that destroys it.
        CPlatformManager::Instance().DestroyTimer(m_pTimer);
        m_pTimer = nullptr;
    }
    CPlatformManager::Destroy();
    UnloadPlugins();
    // Last, because UnloadPlugins works through this manager and its destructor unloads the
    // platform services library.
    CDynLibManager::Destroy();
}

IRenderWindow* CRoot::Initialise(bool autoCreateWindow, const std::string& windowTitle)
{
    ORNA_ASSERT(m_pActiveRenderSystem != 0);
    ILogger::Log("--> Initialise Root");
    return m_pActiveRenderSystem->Initialise(autoCreateWindow, windowTitle);
}

void CRoot::StartRendering()
{
    ORNA_ASSERT(m_pActiveRenderSystem != 0);
    m_pActiveRenderSystem->InitAllRenderTargets();
    // Cleared after the targets are initialised, so only a stop requested from here on ends the
    // loop. The frame under way is completed, and at least one frame is drawn.
    m_Stop = false;
    do
    {
        m_MessagePump.PumpMessages();
        m_pActiveRenderSystem->UpdateAllRenderTargets();
    } while (!m_Stop);
}

void CRoot::StopRendering()
{
    m_Stop = true;
}

bool CRoot::RenderOneFrame()
{
    ORNA_ASSERT(m_pActiveRenderSystem != 0);
    // Window events are not dispatched here, unlike in StartRendering; a caller with its own loop
    // pumps them through GetMessagePump.
    m_pActiveRenderSystem->UpdateAllRenderTargets();
    return true;
}

bool CRoot::ShowConfigDialog()
{
    CPlatformManager& platform = CPlatformManager::Instance();
    IConfigDialog* dialog = platform.CreateConfigDialog();
    bool confirmed = false;
    try
    {
        confirmed = dialog->Show();
    }
    catch (...)
    {
        platform.DestroyConfigDialog(dialog);
        throw;
    }
    platform.DestroyConfigDialog(dialog);
    return confirmed;
}

void CRoot::SetRenderSystem(IRenderSystem* renderSystem)
{
    // Selecting the active system again leaves it running; another one, or null, shuts the current
    // one down first.
    if (m_pActiveRenderSystem && m_pActiveRenderSystem != renderSystem)
        m_pActiveRenderSystem->Shutdown();
    m_pActiveRenderSystem = renderSystem;
}

IRenderSystem* CRoot::GetRenderSystem()
{
    return m_pActiveRenderSystem;
}

void CRoot::AddRenderSystem(IRenderSystem* renderSystem)
{
    m_RenderSystems.push_back(renderSystem);
}

std::vector<IRenderSystem*>* CRoot::GetAvailableRenderers()
{
    // Points to the root's own list, so systems added later show up in it.
    return &m_RenderSystems;
}

CTimer* CRoot::GetTimer()
{
    return m_pTimer;
}

const std::string& CRoot::GetVersion()
{
    return m_Version;
}

CMessagePump& CRoot::GetMessagePump()
{
    return m_MessagePump;
}

void CRoot::LoadPlugin(const std::string& fileName)
{
    CDynLib* library = CDynLibManager::Instance().Load(fileName);
    // Recorded before the entry point is looked up, so that UnloadPlugins also covers a plug-in
    // whose start fails.
    m_Plugins.push_back(library);

    using TEntryPoint = void (*)();
    auto start = reinterpret_cast<TEntryPoint>(library->GetSymbol("dllStartPlugin"));
    if (!start)
        ORNA_THROW(CDynLibError(fileName, "Cannot find symbol dllStartPlugin", "CRoot::LoadPlugin"));
    start();
}

void CRoot::UnloadPlugins()
{
    using TEntryPoint = void (*)();
    // Newest first. The stop function is optional and runs before Unload, while its code is still
    // mapped.
    for (auto plugin = m_Plugins.rbegin(); plugin != m_Plugins.rend(); ++plugin)
    {
        if (auto stop = reinterpret_cast<TEntryPoint>((*plugin)->GetSymbol("dllStopPlugin")))
            stop();
        CDynLibManager::Instance().Unload(*plugin);
    }
    m_Plugins.clear();
}

bool CRoot::RestoreConfig()
{
    CXMLConfigFile config;
    if (!config.Load(CONFIG_FILE))
        return false;

    ILogger::Log("Load of the config file (%s) :", CONFIG_FILE);
    ILogger::Log("%s", std::string(38, '-').c_str());

    const std::string name = config.GetSetting("RenderSystem");
    if (name.empty())
        return false;
    auto found = std::find_if(m_RenderSystems.begin(), m_RenderSystems.end(), [&name](IRenderSystem* renderSystem) {
        return renderSystem && renderSystem->GetName() == name;
    });
    if (found == m_RenderSystems.end())
        return false;

    // Every return of false lies above this line, so a failed restore leaves the active render
    // system as it was.
    SetRenderSystem(*found);
    for (const auto& [setting, value] : config.GetSettingsMap())
    {
        // This key names the system itself and is not one of its options; it is only logged.
        if (setting != "RenderSystem")
            m_pActiveRenderSystem->SetConfigOption(setting, value);
        ILogger::Log("* %s = %s", setting.c_str(), value.c_str());
    }
    return true;
}

void CRoot::SaveConfig()
{
    if (!m_pActiveRenderSystem)
    {
        ILogger::Log("WARNING - No render system is active, the config file (%s) is not saved !", CONFIG_FILE);
        return;
    }
    std::map<std::string, _ConfigOption> options = m_pActiveRenderSystem->GetConfigOptions();
    _ConfigOption renderSystem;
    renderSystem.Name = "RenderSystem";
    renderSystem.Value = m_pActiveRenderSystem->GetName();
    renderSystem.Immutable = false;
    // `options` is a local copy, so the extra entry reaches the file but not the render system.
    options["RenderSystem"] = renderSystem;

    if (!CXMLConfigFile().Save(CONFIG_FILE, options))
        ILogger::Log("Cannot save the config file (%s) !", CONFIG_FILE);
    else
        ILogger::Log("Config file saved : %s", CONFIG_FILE);
}

void CRoot::Shutdown()
{
    TakeDown();
    // TakeDown needed the root; from here on only static logger calls follow, and no member may be
    // touched.
    CSingleton<CRoot>::Destroy();
    ILogger::Log("<-- Shutdown Root");
    ILogger::Destroy();
}

void CRoot::_TermHandler()
{
    handleTerminate();
}

void handleTerminate()
{
    CException* last = CException::GetLastException();
    // Shown before Shutdown, which destroys the platform manager that supplies the dialog.
    ShowErrorDialog(last ? std::string(last->what()) : CurrentExceptionMessage());
    if (CRoot::IsCreated())
    {
        try
        {
            CRoot::Instance().Shutdown();
        }
        catch (...)
        {
        }
    }
    // A terminate handler must not return, which is why exceptions from Shutdown are swallowed
    // above.
    std::exit(-1);
}

template class CSingleton<CRoot>;

} // namespace Orna
