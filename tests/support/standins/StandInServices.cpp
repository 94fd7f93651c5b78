// A platform services library for tests, under the real library's file name: its timer shows the time the test
// sets, its configuration dialog answers what the test decides, and its error dialog writes to standard error.
#include <Orna/OrnaExport.h>
#include <Orna/OrnaPlatformServices.h>

#include <iostream>

using namespace Orna;

namespace {

unsigned long g_Time = 0;
bool (*g_ShowDialog)() = nullptr;

class CStandInTimer : public CTimer
{
public:
    unsigned long GetTime() override { return g_Time; }
};

class CStandInConfigDialog : public IConfigDialog
{
public:
    bool Show() override { return g_ShowDialog ? g_ShowDialog() : false; }
};

class CStandInErrorDialog : public IErrorDialog
{
public:
    void Show(const std::string& message) override { std::cerr << "ERROR DIALOG: " << message << std::endl; }
};

} // namespace

extern "C" {

ORNA_EXPORT void createTimer(CTimer** result)
{
    *result = new CStandInTimer;
}

ORNA_EXPORT void createPlatformConfigDialog(IConfigDialog** result)
{
    *result = new CStandInConfigDialog;
}

ORNA_EXPORT void createPlatformErrorDialog(IErrorDialog** result)
{
    *result = new CStandInErrorDialog;
}

#ifndef ORNA_STANDIN_WITHOUT_DESTROY_TIMER
ORNA_EXPORT void destroyTimer(CTimer* timer)
{
    delete timer;
}
#endif

ORNA_EXPORT void destroyPlatformConfigDialog(IConfigDialog* dialog)
{
    delete dialog;
}

ORNA_EXPORT void destroyPlatformErrorDialog(IErrorDialog* dialog)
{
    delete dialog;
}

ORNA_EXPORT void OrnaStandInSetTime(unsigned long time)
{
    g_Time = time;
}

ORNA_EXPORT void OrnaStandInSetConfigDialog(bool (*show)())
{
    g_ShowDialog = show;
}

} // extern "C"
