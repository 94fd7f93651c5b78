// CSmartPtr: the engine's shared pointer, in one of two ownership modes.
//
// CRefCountPolicy (the default, "counting mode"): a separate counter, starting at 1 when the pointer is built
// from a raw pointer (null included), is shared by the copies; the last one deletes the object through its
// virtual destructor. Used for buffers, declarations, loaders, console looks and functors.
//
// CResourcePolicy ("resource mode"): for IResource objects (textures, models, shader programs), which count
// their own holders. Building from a raw pointer adopts the reference the creator handed over (no AddRef);
// a copy calls AddRef; letting go calls Release.
//
// Dereferencing a null pointer raises the assertion "m_pData != NULL".
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaRaise.h>

#include <utility>

namespace Orna {

template <class T>
class ORNA_EXPORT CRefCountPolicy
{
protected:
    CRefCountPolicy() : m_pCounter(new int(1)) {}

    T* Clone(T* pData)
    {
        ++*m_pCounter;
        return pData;
    }

    void Release(T* pData)
    {
        if (--*m_pCounter == 0)
        {
            delete m_pCounter;
            delete pData;
        }
    }

    void Swap(CRefCountPolicy& other) { std::swap(m_pCounter, other.m_pCounter); }

private:
    int* m_pCounter;
};

template <class T>
class ORNA_EXPORT CResourcePolicy
{
protected:
    static T* Clone(T* pData)
    {
        if (pData)
            pData->AddRef();
        return pData;
    }

    static void Release(T* pData)
    {
        if (pData)
            pData->Release();
    }

    void Swap(CResourcePolicy&) {}
};

template <class T, template <class> class TOwnership = CRefCountPolicy>
class ORNA_EXPORT CSmartPtr : private TOwnership<T>
{
public:
    CSmartPtr() : m_pData(nullptr) {}

    // Takes over `pData` (see the modes above).
    CSmartPtr(T* pData) : m_pData(pData) {}

    CSmartPtr(const CSmartPtr& copy) : TOwnership<T>(copy), m_pData(this->Clone(copy.m_pData)) {}

    ~CSmartPtr() { this->Release(m_pData); }

    CSmartPtr& operator=(const CSmartPtr& copy)
    {
        CSmartPtr(copy).Swap(*this);
        return *this;
    }

    CSmartPtr& operator=(T* pData)
    {
        CSmartPtr(pData).Swap(*this);
        return *this;
    }

    T& operator*() const
    {
        ORNA_ASSERT(m_pData != NULL);
        return *m_pData;
    }

    T* operator->() const
    {
        ORNA_ASSERT(m_pData != NULL);
        return m_pData;
    }

    operator T*() const { return m_pData; }

    T* Get() const { return m_pData; }

private:
    void Swap(CSmartPtr& other)
    {
        TOwnership<T>::Swap(other);
        std::swap(m_pData, other.m_pData);
    }

    T* m_pData;
};

} // namespace Orna
