// Builds the engine on the real platform services with two recording render systems, shows the configuration
// dialog and prints what it chose: "RESULT <true|false> <render system> <video mode>".
#include "OrnaRecordingRenderSystem.h"

#include <Orna/OrnaRoot.h>

#include <iostream>

int main()
{
    Orna::CRoot& root = Orna::CRoot::Instance();
    {
        // Render systems go before the engine, as a plug-in's do.
        Orna::Tests::CRecordingRenderSystem openGL("OpenGL"), other("Other");
        root.AddRenderSystem(&openGL);
        root.AddRenderSystem(&other);
        const bool confirmed = root.ShowConfigDialog();
        Orna::IRenderSystem* active = root.GetRenderSystem();
        std::cout << "RESULT " << (confirmed ? "true" : "false") << " " << (active ? active->GetName() : "none") << " "
                  << (active ? active->GetConfigOptions()["Video Mode"].Value : "none") << std::endl;
    }
    root.Shutdown();
    return 0;
}
