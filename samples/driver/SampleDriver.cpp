// OrnaSampleDriver: drives a sample program on an X display from the outside, as a user would.
//
//   OrnaSampleDriver wait <window title> <seconds>   waits until a window of that title is shown
//   OrnaSampleDriver screenshot <file.png> [title]   saves the window of that title, or the whole screen, as a
//                                                    picture
//   OrnaSampleDriver key <key name>                  presses and releases a key ("Escape", "F1")
//   OrnaSampleDriver type <text>                     types the text's characters, then Return
//
// The run command uses it to photograph a sample on a virtual display and to end it with Escape.
#include <Orna/OrnaImage.h>
#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

using TDisplay = std::unique_ptr<Display, int (*)(Display*)>;

// The logger the image saver writes to; the driver has no engine log of its own.
class CSilentLogger : public Orna::ILogger
{
    void Write(const std::string&) override {}
};

// The window of that title below `window`, or 0.
Window FindWindow(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name)
    {
        const bool found = title == name;
        XFree(name);
        if (found)
            return window;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = FindWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

int Wait(Display* display, const std::string& title, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (FindWindow(display, DefaultRootWindow(display), title))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::cerr << "OrnaSampleDriver: no window \"" << title << "\" after " << seconds << " s\n";
    return 1;
}

// Reads the screen where the window of that title is (the whole screen for an empty title).
int Screenshot(Display* display, const std::string& file, const std::string& title)
{
    const Window root = DefaultRootWindow(display);
    const Window window = title.empty() ? root : FindWindow(display, root, title);
    if (!window)
    {
        std::cerr << "OrnaSampleDriver: no window \"" << title << "\"\n";
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int left = 0, top = 0;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child);
    XImage* screen = XGetImage(display, root, left, top, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!screen)
    {
        std::cerr << "OrnaSampleDriver: the screen cannot be read\n";
        return 1;
    }
    Orna::CImage image(Orna::CVector2<int>(attributes.width, attributes.height), Orna::PXF_A8R8G8B8);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            image.SetPixel(x, y, Orna::CColor(static_cast<std::uint32_t>(XGetPixel(screen, x, y)) | 0xFF000000));
    XDestroyImage(screen);

    Orna::ILogger::SetLogger(new CSilentLogger);
    try
    {
        Orna::CImagesLoader().SaveToFile(&image, file);
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }
    Orna::ILogger::SetLogger(nullptr);
    return 0;
}

void Press(Display* display, KeySym symbol, bool shifted)
{
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(display, symbol);
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
}

int Key(Display* display, const std::string& name)
{
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol)
    {
        std::cerr << "OrnaSampleDriver: unknown key \"" << name << "\"\n";
        return 1;
    }
    Press(display, symbol, false);
    return 0;
}

int Type(Display* display, const std::string& text)
{
    for (char c : text)
    {
        const KeySym symbol = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        const bool shifted = code && XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        Press(display, symbol, shifted);
    }
    Press(display, XK_Return, false);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const std::string argument = argc > 2 ? argv[2] : "";
    TDisplay display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
    {
        std::cerr << "OrnaSampleDriver: no X display\n";
        return 1;
    }
    if (command == "wait" && argc == 4)
        return Wait(display.get(), argument, std::atof(argv[3]));
    if (command == "screenshot" && (argc == 3 || argc == 4))
        return Screenshot(display.get(), argument, argc == 4 ? argv[3] : "");
    if (command == "key" && argc == 3)
        return Key(display.get(), argument);
    if (command == "type" && argc == 3)
        return Type(display.get(), argument);
    std::cerr << "usage: OrnaSampleDriver wait <title> <seconds> | screenshot <file.png> [title] | key <name> | type "
                 "<text>\n";
    return 2;
}
