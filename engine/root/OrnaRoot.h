// CRoot: the one object through which an application starts, runs and stops the engine.
//
// CSingleton<CRoot>::Instance() brings the engine up in a fixed order: terminate handler, engine log ("orna.log"),
// the manager singletons, the platform timer, the media loaders, then the rendering plug-ins, each of which
// registers its render system here. The application picks a render system (ShowConfigDialog or RestoreConfig),
// calls Initialise to open the main window, attaches its IRenderApp to it and calls StartRendering. Shutdown takes
// everything down in the reverse order and destroys the root; a construction that fails takes down what it had
// built and leaves no root.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaMessagePump.h>
#include <Orna/OrnaSingleton.h>

#include <exception>
#include <string>
#include <vector>

namespace Orna {

class CDynLib;
class CTimer;
class IRenderSystem;
class IRenderWindow;

class ORNA_EXPORT CRoot : public CSingleton<CRoot>
{
    friend class CSingleton<CRoot>;

public:
    // Initialises the active render system, which opens the main window, and returns that window.
    IRenderWindow* Initialise(bool autoCreateWindow, const std::string& windowTitle);
    // Initialises every render target, then pumps messages and runs frames until the stop flag is set after one.
    void StartRendering();
    // Ends the frame loop after the current frame.
    void StopRendering();
    // One frame without the message pump; asserts an active render system, as StartRendering does.
    bool RenderOneFrame();
    // Shows the platform's configuration dialog: true when the user confirmed (a render system is then active).
    bool ShowConfigDialog();

    // Makes a render system active (null is accepted), shutting down a different one that was active.
    void SetRenderSystem(IRenderSystem* renderSystem);
    IRenderSystem* GetRenderSystem();
    // Called by plug-ins; the root lists the render system but does not own it. A null entry is listed too, and
    // skipped where the list is searched.
    void AddRenderSystem(IRenderSystem* renderSystem);
    std::vector<IRenderSystem*>* GetAvailableRenderers();

    CTimer* GetTimer();
    // "0.5.0 (Vinsa)".
    const std::string& GetVersion();
    // Where render windows plug in the source of their events.
    CMessagePump& GetMessagePump();

    // Loads a plug-in and calls its "dllStartPlugin"; raises CDynLibError when either fails.
    void LoadPlugin(const std::string& fileName);
    // Calls each plug-in's "dllStopPlugin" and unloads it, last loaded first.
    void UnloadPlugins();

    // Applies "config.xml": true when a render system was selected from it.
    bool RestoreConfig();
    // Writes the active render system and its options to "config.xml".
    void SaveConfig();

    // Takes the engine down and destroys the root; the log is closed last.
    void Shutdown();

    static void _TermHandler();

private:
    CRoot();
    ~CRoot() = default;
    CRoot(const CRoot&) = delete;
    CRoot& operator=(const CRoot&) = delete;

    void Construct();
    void RegisterLoaders();
    // Every shutdown step before the root itself goes, for whatever exists.
    void TakeDown();

    IRenderSystem* m_pActiveRenderSystem;
    CTimer* m_pTimer;
    std::vector<CDynLib*> m_Plugins;
    bool m_Stop;
    std::vector<IRenderSystem*> m_RenderSystems;
    std::string m_Version;
    CMessagePump m_MessagePump;
    // What a failed construction must take down besides the managers: the log it opened, and the terminate
    // handler it replaced.
    bool m_LogOpened;
    std::terminate_handler m_PreviousTerminate;
};

extern template class CSingleton<CRoot>;

// The terminate handler's work: shows the last exception's message in the platform's error dialog, shuts the
// engine down when a root exists and ends the process with status -1.
ORNA_EXPORT void handleTerminate();

} // namespace Orna
