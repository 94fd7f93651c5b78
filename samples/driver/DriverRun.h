// The driver's "run" command, the run command's photograph of a sample: starts the program in the working
// directory with no input, waits until its window is up, lets it run, saves a picture of the window and ends the
// program as a user would, then waits for it to end.
//
// The window is up on the X11 layer once a window of that title shows a frame on the display (anything but the
// black it is made with); on the headless layer once the program catches the headless layer's signals
// (EGLSignalWatch.h), which it answers from its first frame on. There, the picture is asked of the program
// itself: it writes its next frame as "<title>.png" in its working directory, which the driver then moves to
// `picture`, and SIGTERM ends it as Escape does.
#pragma once

#include <string>

namespace Orna::Driver {

// Returns 0 when the picture is saved and the program ended with status 0; otherwise writes what went wrong to the
// standard error and returns 1.
int RunAndPhotograph(const std::string& program, const std::string& title, double seconds, const std::string& picture);

} // namespace Orna::Driver
