// The six functions through which the engine takes its platform services from this library.
#include "TerminalConfigDialog.h"
#include "TerminalErrorDialog.h"
#include "TerminalTimer.h"

#include <Orna/OrnaExport.h>

#include <iostream>
#include <unistd.h>

using namespace Orna;

extern "C" {

// The caller owns the object stored in result and hands it back to the matching destroy function,
// so that new and delete both run in this library.
ORNA_EXPORT void createTimer(CTimer** result)
{
    *result = new CTerminalTimer;
}

// Only standard input is tested: with output redirected to a file the dialog still asks its
// questions.
ORNA_EXPORT void createPlatformConfigDialog(IConfigDialog** result)
{
    *result = new CTerminalConfigDialog(std::cin, std::cout, isatty(STDIN_FILENO) == 1);
}

ORNA_EXPORT void createPlatformErrorDialog(IErrorDialog** result)
{
    *result = new CTerminalErrorDialog(std::cerr);
}

ORNA_EXPORT void destroyTimer(CTimer* timer)
{
    delete timer;
}

ORNA_EXPORT void destroyPlatformConfigDialog(IConfigDialog* dialog)
{
    delete dialog;
}

ORNA_EXPORT void destroyPlatformErrorDialog(IErrorDialog* dialog)
{
    delete dialog;
}

} // extern "C"
