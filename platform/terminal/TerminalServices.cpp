// The six functions through which the engine takes its platform services from this library.
#include "TerminalConfigDialog.h"
#include "TerminalErrorDialog.h"
#include "TerminalTimer.h"

#include <iostream>
#include <unistd.h>

using namespace Orna;

extern "C" {

void createTimer(CTimer** result)
{
    *result = new CTerminalTimer;
}

void createPlatformConfigDialog(IConfigDialog** result)
{
    *result = new CTerminalConfigDialog(std::cin, std::cout, isatty(STDIN_FILENO) == 1);
}

void createPlatformErrorDialog(IErrorDialog** result)
{
    *result = new CTerminalErrorDialog(std::cerr);
}

void destroyTimer(CTimer* timer)
{
    delete timer;
}

void destroyPlatformConfigDialog(IConfigDialog* dialog)
{
    delete dialog;
}

void destroyPlatformErrorDialog(IErrorDialog* dialog)
{
    delete dialog;
}

} // extern "C"
