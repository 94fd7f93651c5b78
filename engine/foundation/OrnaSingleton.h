// CSingleton: the single instance of an engine manager.
//
// Each manager derives from CSingleton<Manager>, keeps its constructor and destructor private and befriends the
// template. Instance() builds the object on first use (and again after Destroy); Destroy() deletes it. The root
// builds and destroys the managers in a fixed order; nothing else should call Destroy.
//
// The instance pointer of each engine manager lives in the engine library: the manager's header declares its
// CSingleton extern and the manager's source instantiates it, so applications and plug-ins reach the engine's
// instance instead of keeping a pointer of their own.
#pragma once

#include <Orna/OrnaExport.h>

namespace Orna {

template <class T>
class ORNA_EXPORT CSingleton
{
public:
    // The instance, built with `new T` when there is none. A constructor that throws leaves no instance behind.
    static T& Instance()
    {
        Create();
        return *ms_pInst;
    }

    static void Create()
    {
        if (ms_pInst)
            return;
        try
        {
            ms_pInst = new T;
        }
        catch (...)
        {
            ms_pInst = nullptr;
            throw;
        }
    }

    static void Destroy()
    {
        delete ms_pInst;
        ms_pInst = nullptr;
    }

    // Whether an instance exists; never builds one.
    static bool IsCreated() { return ms_pInst != nullptr; }

    // Sets the instance pointer without building anything (the root names itself while it is being built).
    static void _SetInstance(T* pInstance) { ms_pInst = pInstance; }

protected:
    CSingleton() {}
    ~CSingleton() {}

private:
    static T* ms_pInst;
};

template <class T>
T* CSingleton<T>::ms_pInst = nullptr;

} // namespace Orna
