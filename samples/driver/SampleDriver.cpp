// OrnaSampleDriver: drives a sample program from the outside, as a user would.
//
//   OrnaSampleDriver run <program> <title> <seconds> <file.png>
//                                                    starts the program, photographs its window after that many
//                                                    seconds and ends it, on an X display or on the headless layer
// and, on an X display:
//   OrnaSampleDriver wait <window title> <seconds>   waits until a window of that title is shown
//   OrnaSampleDriver screenshot <file.png> [title]   saves the window of that title, or the whole screen, as a
//                                                    picture
//   OrnaSampleDriver key <key name>                  presses and releases a key ("Escape", "F1")
//   OrnaSampleDriver type <text>                     types the text's characters, then Return
//
// The run command photographs a sample with "run" (DriverRun.h).
#include "DriverRun.h"
#include "DriverX11.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

using TDisplay = std::unique_ptr<Display, int (*)(Display*)>;

const char* const USAGE = "usage: OrnaSampleDriver run <program> <title> <seconds> <file.png> | wait <title> <seconds> "
                          "| screenshot <file.png> [title] | key <name> | type <text>\n";

int RunOnDisplay(const std::string& command, int argc, char** argv)
{
    TDisplay display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
    {
        std::cerr << "OrnaSampleDriver: no X display\n";
        return 1;
    }
    const std::string argument = argv[2];
    if (command == "wait")
        return Orna::Driver::Wait(display.get(), argument, std::atof(argv[3]));
    if (command == "screenshot")
        return Orna::Driver::Screenshot(display.get(), argument, argc == 4 ? argv[3] : "");
    if (command == "key")
        return Orna::Driver::Key(display.get(), argument);
    return Orna::Driver::Type(display.get(), argument);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "run" && argc == 6)
        return Orna::Driver::RunAndPhotograph(argv[2], argv[3], std::atof(argv[4]), argv[5]);
    if ((command == "wait" && argc == 4) || (command == "screenshot" && (argc == 3 || argc == 4)) ||
        ((command == "key" || command == "type") && argc == 3))
        return RunOnDisplay(command, argc, argv);
    std::cerr << USAGE;
    return 2;
}
