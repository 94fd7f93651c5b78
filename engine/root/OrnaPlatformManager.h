// CPlatformManager: the front of the platform services library.
//
// Loads the library through CDynLibManager when it is built, resolves its six functions and hands out the
// library's timer, configuration dialog and error dialog. Objects it hands out go back through the matching
// Destroy call; the engine never deletes them itself.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaPlatformServices.h>
#include <Orna/OrnaSingleton.h>

namespace Orna {

class ORNA_EXPORT CPlatformManager : public CSingleton<CPlatformManager>
{
    friend class CSingleton<CPlatformManager>;

public:
    CTimer* CreateTimer();
    void DestroyTimer(CTimer* timer);
    IConfigDialog* CreateConfigDialog();
    void DestroyConfigDialog(IConfigDialog* dialog);
    IErrorDialog* CreateErrorDialog();
    void DestroyErrorDialog(IErrorDialog* dialog);

    // The library's engine name, mapped to the platform's file name when loaded.
    static const char* const LIBRARY_NAME;

private:
    // Raises CDynLibError when the library cannot be loaded or lacks one of the six functions.
    CPlatformManager();
    ~CPlatformManager() = default;

    TCreateTimer m_CreateTimer;
    TCreateConfigDialog m_CreateConfigDialog;
    TCreateErrorDialog m_CreateErrorDialog;
    TDestroyTimer m_DestroyTimer;
    TDestroyConfigDialog m_DestroyConfigDialog;
    TDestroyErrorDialog m_DestroyErrorDialog;
};

extern template class CSingleton<CPlatformManager>;

} // namespace Orna
