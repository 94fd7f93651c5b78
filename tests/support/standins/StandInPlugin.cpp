// A rendering plug-in for tests. Built under several names; each logs its start and stop with its own name
// (ORNA_STANDIN_NAME), and the variants leave out one of the two entry points.
#include <Orna/OrnaExport.h>
#include <Orna/OrnaLogger.h>

extern "C" {

#ifndef ORNA_STANDIN_WITHOUT_START
ORNA_EXPORT void dllStartPlugin()
{
    Orna::ILogger::Log("%s started", ORNA_STANDIN_NAME);
}
#endif

#ifndef ORNA_STANDIN_WITHOUT_STOP
ORNA_EXPORT void dllStopPlugin()
{
    Orna::ILogger::Log("%s stopped", ORNA_STANDIN_NAME);
}
#endif

} // extern "C"
