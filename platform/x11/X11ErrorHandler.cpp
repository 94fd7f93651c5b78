/*
 * Shares one process-wide Xlib error handler among several connections by counting them. The first
 * acquire installs it and keeps the previous handler, and the last release puts that one back. The
 * report function is shared too, so the latest acquire decides where all warnings go.
 */
#include "X11ErrorHandler.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace Orna::X11 {

namespace {

int ms_Users = 0;
XErrorHandler ms_Previous = nullptr;
WindowLayer::TWarningReport ms_Report = nullptr;

int ReportError(Display* display, XErrorEvent* error)
{
    char description[256] = "";
    XGetErrorText(display, error->error_code, description, sizeof(description));
    char line[400];
    std::snprintf(line, sizeof(line), "X error %s (request %d.%d, resource 0x%lx)", description, error->request_code,
                  error->minor_code, error->resourceid);
    if (ms_Report)
        ms_Report(line);
    else
        std::fprintf(stderr, "%s\n", line);
    // Xlib ignores this value; returning at all is what lets the program go on.
    return 0;
}

} // namespace

void AcquireErrorHandler(WindowLayer::TWarningReport report)
{
    ms_Report = report;
    if (ms_Users++ == 0)
        ms_Previous = XSetErrorHandler(&ReportError);
}

void ReleaseErrorHandler()
{
    // A release without an acquire is ignored, which keeps the count from going negative.
    if (ms_Users == 0 || --ms_Users > 0)
        return;
    XSetErrorHandler(ms_Previous);
    ms_Previous = nullptr;
    ms_Report = nullptr;
}

} // namespace Orna::X11
