// An application that knows the engine only through its installed umbrella header and libraries.
//
// Beyond a few value classes it brings the root up, which loads the installed platform services and OpenGL
// plug-in by their entry points; the plug-in must reach this same root to register its render system. A refused
// plug-in raises an engine exception that the application catches by its type.
#include <Orna/Orna.h>

#include <iostream>

namespace {

bool HasRenderSystem(Orna::CRoot& root, const std::string& name)
{
    for (Orna::IRenderSystem* renderSystem : *root.GetAvailableRenderers())
        if (renderSystem->GetName() == name)
            return true;
    return false;
}

bool RefusesMissingPlugin(Orna::CRoot& root)
{
    try
    {
        root.LoadPlugin("NoSuchPlugin.dll");
    }
    catch (const Orna::CDynLibError&)
    {
        return true;
    }
    return false;
}

} // namespace

int main()
{
    Orna::CFile file("Textures/wall.bmp");
    Orna::CRectangle area(10, 10, 620, 460);
    std::cout << "Orna " << Orna::VersionNumbers() << ": " << file.Filename() << " in " << area << "\n";
    if (file.Extension() != "bmp")
        return 1;

    Orna::CRoot& root = Orna::CRoot::Instance();
    const bool registered = HasRenderSystem(root, "OpenGL");
    const bool refused = RefusesMissingPlugin(root);
    root.Shutdown();
    std::cout << "OpenGL render system " << (registered ? "registered" : "missing") << ", missing plug-in "
              << (refused ? "refused" : "accepted") << "\n";
    return registered && refused ? 0 : 1;
}
