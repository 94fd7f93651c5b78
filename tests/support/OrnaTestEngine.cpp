#include "OrnaTestEngine.h"

#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaPlatformManager.h>

#include <dlfcn.h>
#include <stdexcept>

namespace Orna::Tests {

namespace {

template <class TFunction>
TFunction StandInFunction(const char* name)
{
    // RTLD_NOLOAD only finds a library that is already loaded; the dlclose below gives back just
    // this extra reference.
    void* services = dlopen(PlatformLibraryName(CPlatformManager::LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_NOLOAD);
    void* function = services ? dlsym(services, name) : nullptr;
    if (services)
        dlclose(services);
    if (!function)
        throw std::runtime_error(std::string("the stand-in services are not loaded (") + name + ")");
    return reinterpret_cast<TFunction>(function);
}

} // namespace

void SetTime(unsigned long milliseconds)
{
    StandInFunction<void (*)(unsigned long)>("OrnaStandInSetTime")(milliseconds);
}

void SetConfigDialog(bool (*show)())
{
    StandInFunction<void (*)(bool (*)())>("OrnaStandInSetConfigDialog")(show);
}

CEngineTest::TRootBuilder::TRootBuilder()
{
    // The root comes first, because the two setters need the services it loads.
    CRoot::Instance();
    SetTime(0);
    SetConfigDialog(nullptr);
}

CEngineTest::CEngineTest() = default;

CEngineTest::~CEngineTest()
{
    if (CRoot::IsCreated())
        CRoot::Instance().Shutdown();
}

} // namespace Orna::Tests
