/*
 * Looks at a sample's window and acts on it from outside, through an X connection that the caller
 * opens and keeps. ReadScreen is the base for pictures: Screenshot saves its image, and the run
 * command polls it for a first frame. Key and Type go the other way and send key presses.
 */
#include "DriverX11.h"

#include <Orna/OrnaImage.h>
#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>

#include <X11Remote.h>

#include <X11/keysym.h>

#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

namespace Orna::Driver {

namespace {

// The logger the image saver writes to; the driver has no engine log of its own.
class CSilentLogger : public ILogger
{
    void Write(const std::string&) override {}
};

} // namespace

int Wait(Display* display, const std::string& title, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (X11::FindWindow(display, title) != None)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::cerr << "OrnaSampleDriver: no window \"" << title << "\" after " << seconds << " s\n";
    return 1;
}

bool ReadScreen(Display* display, const std::string& title, CImage& image)
{
    const Window window = title.empty() ? DefaultRootWindow(display) : X11::FindWindow(display, title);
    X11::TScreenArea area;
    if (window == None || !X11::FindScreenArea(display, window, area))
    {
        std::cerr << "OrnaSampleDriver: no window \"" << title << "\"\n";
        return false;
    }
    std::vector<unsigned char> pixels;
    if (!X11::ReadScreen(display, area, pixels))
    {
        std::cerr << "OrnaSampleDriver: the screen cannot be read\n";
        return false;
    }
    // The caller's image changes only here, so a failed read leaves it as it was.
    image =
        CImage(CVector2<int>(static_cast<int>(area.Width), static_cast<int>(area.Height)), PXF_A8R8G8B8, pixels.data());
    return true;
}

int Screenshot(Display* display, const std::string& file, const std::string& title)
{
    CImage image;
    if (!ReadScreen(display, title, image))
        return 1;
    ILogger::SetLogger(new CSilentLogger);
    try
    {
        CImagesLoader().SaveToFile(&image, file);
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }
    ILogger::SetLogger(nullptr);
    return 0;
}

int Key(Display* display, const std::string& name)
{
    // Key names are case-sensitive: "Escape" is known, "escape" is not. A known name can still
    // fail below, when the keyboard has no key for it.
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol)
    {
        std::cerr << "OrnaSampleDriver: unknown key \"" << name << "\"\n";
        return 1;
    }
    if (!X11::PressKey(display, symbol))
    {
        std::cerr << "OrnaSampleDriver: the keyboard has no key \"" << name << "\"\n";
        return 1;
    }
    // Sends what Xlib still buffers and waits for the server to process it. The run command keeps
    // its display open while it waits for the program to end, so an Escape left in the buffer
    // could stay unsent.
    XSync(display, False);
    return 0;
}

int Type(Display* display, const std::string& text)
{
    // Return is pressed only after TypeText succeeds, so a text that cannot be typed is not
    // entered.
    const bool typed = X11::TypeText(display, text) && X11::PressKey(display, XK_Return);
    XSync(display, False);
    if (!typed)
    {
        std::cerr << "OrnaSampleDriver: the keyboard cannot type \"" << text << "\"\n";
        return 1;
    }
    return 0;
}

} // namespace Orna::Driver
