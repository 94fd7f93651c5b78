/*
 * Turns the C functions of the platform services library into typed calls. The constructor
 * resolves every pointer before an object can be requested, so the Create and Destroy methods call
 * through them unchecked. CDynLibManager owns the library and must outlive this manager, or the
 * pointers would lead into unloaded code.
 */
#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaDynLibManager.h>
#include <Orna/OrnaPlatformManager.h>
#include <Orna/OrnaRaise.h>

namespace Orna {

namespace {

// The caller names TFunction; nothing checks it against the real signature of the exported
// function, so type and symbol name must be changed together.
template <class TFunction>
TFunction Resolve(const CDynLib& library, const char* symbol)
{
    void* address = library.GetSymbol(symbol);
    if (!address)
        ORNA_THROW(CDynLibError(library.GetName(), std::string("Cannot find symbol ") + symbol,
                                "CPlatformManager::CPlatformManager"));
    return reinterpret_cast<TFunction>(address);
}

} // namespace

const char* const CPlatformManager::LIBRARY_NAME = "OrnaTerminalServices.dll";

CPlatformManager::CPlatformManager()
{
    // If a symbol is missing below, the library stays registered with CDynLibManager, which
    // unloads it later.
    const CDynLib& library = *CDynLibManager::Instance().Load(LIBRARY_NAME);
    m_CreateTimer = Resolve<TCreateTimer>(library, "createTimer");
    m_CreateConfigDialog = Resolve<TCreateConfigDialog>(library, "createPlatformConfigDialog");
    m_CreateErrorDialog = Resolve<TCreateErrorDialog>(library, "createPlatformErrorDialog");
    m_DestroyTimer = Resolve<TDestroyTimer>(library, "destroyTimer");
    m_DestroyConfigDialog = Resolve<TDestroyConfigDialog>(library, "destroyPlatformConfigDialog");
    m_DestroyErrorDialog = Resolve<TDestroyErrorDialog>(library, "destroyPlatformErrorDialog");
}

CTimer* CPlatformManager::CreateTimer()
{
    // Starts as null because the result comes back through the pointer argument.
    CTimer* timer = nullptr;
    m_CreateTimer(&timer);
    return timer;
}

void CPlatformManager::DestroyTimer(CTimer* timer)
{
    m_DestroyTimer(timer);
}

IConfigDialog* CPlatformManager::CreateConfigDialog()
{
    IConfigDialog* dialog = nullptr;
    m_CreateConfigDialog(&dialog);
    return dialog;
}

void CPlatformManager::DestroyConfigDialog(IConfigDialog* dialog)
{
    m_DestroyConfigDialog(dialog);
}

IErrorDialog* CPlatformManager::CreateErrorDialog()
{
    IErrorDialog* dialog = nullptr;
    m_CreateErrorDialog(&dialog);
    return dialog;
}

void CPlatformManager::DestroyErrorDialog(IErrorDialog* dialog)
{
    m_DestroyErrorDialog(dialog);
}

template class CSingleton<CPlatformManager>;

} // namespace Orna
