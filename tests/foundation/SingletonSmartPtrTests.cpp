/*
 * Checks when a singleton is built and destroyed, and when a smart pointer lets go of its object
 * under its default and its resource policy. The helper types report their construction or
 * deletion through static counters or through variables owned by the test, because a deleted
 * object can no longer be asked. Scopes nested inside the tests end the holders' lives at known
 * points, so the counts can be read between one release and the next.
 */
#include <Orna/OrnaSingleton.h>
#include <Orna/OrnaSmartPtr.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orna;

namespace {

class CCountedManager : public CSingleton<CCountedManager>
{
    // The constructor and destructor are private, so the base template needs friendship to build
    // and destroy the object.
    friend class CSingleton<CCountedManager>;

public:
    static int ms_Built;
    static int ms_Destroyed;

private:
    CCountedManager() { ++ms_Built; }
    ~CCountedManager() { ++ms_Destroyed; }
};
int CCountedManager::ms_Built = 0;
int CCountedManager::ms_Destroyed = 0;

class CFailingManager : public CSingleton<CFailingManager>
{
    friend class CSingleton<CFailingManager>;

    CFailingManager()
    {
        // The instance is registered before the throw, so the failure happens with the pointer
        // already set. The test then requires that IsCreated is false again.
        _SetInstance(this);
        throw std::runtime_error("construction failed");
    }
    ~CFailingManager() = default;
};

struct CTracked
{
    explicit CTracked(int& deletions) : m_Deletions(deletions) {}
    virtual ~CTracked() { ++m_Deletions; }
    // Refers to the caller's counter, which must outlive the object because the destructor writes
    // to it.
    int& m_Deletions;
};

// A resource that counts its holders itself, as IResource does.
struct CFakeResource
{
    // The creator holds the first reference, so a smart pointer that adopts the raw pointer must
    // not add another.
    int m_RefCount = 1;
    bool* m_pDeleted;
    explicit CFakeResource(bool* deleted) : m_pDeleted(deleted) {}
    void AddRef() { ++m_RefCount; }
    int Release()
    {
        // The count is copied because the member no longer exists after "delete this", yet it
        // still has to be returned. Objects must therefore come from new.
        int count = --m_RefCount;
        if (count == 0)
        {
            *m_pDeleted = true;
            delete this;
        }
        return count;
    }
};

} // namespace

TEST(Singleton, BuildsOnFirstUseAndAgainAfterDestroy)
{
    EXPECT_FALSE(CCountedManager::IsCreated());
    CCountedManager& first = CCountedManager::Instance();
    EXPECT_EQ(&first, &CCountedManager::Instance());
    EXPECT_EQ(1, CCountedManager::ms_Built);
    EXPECT_TRUE(CCountedManager::IsCreated());

    CCountedManager::Destroy();
    EXPECT_EQ(1, CCountedManager::ms_Destroyed);
    EXPECT_FALSE(CCountedManager::IsCreated());
    // Building again after Destroy raises the total to 2, which shows that a new object was made.
    CCountedManager::Create();
    EXPECT_EQ(2, CCountedManager::ms_Built);
    CCountedManager::Destroy();
    CCountedManager::Destroy();
    EXPECT_EQ(2, CCountedManager::ms_Destroyed) << "destroying nothing does nothing";
}

TEST(Singleton, FailedConstructionLeavesNoInstance)
{
    EXPECT_THROW(CFailingManager::Instance(), std::runtime_error);
    EXPECT_FALSE(CFailingManager::IsCreated());
}

TEST(SmartPtr, CountingModeDeletesWithTheLastHolder)
{
    int deletions = 0;
    {
        CSmartPtr<CTracked> first(new CTracked(deletions));
        {
            CSmartPtr<CTracked> copy(first);
            CSmartPtr<CTracked> assigned;
            // Three holders now share one object. The end of the scope drops two of them, and the
            // count of deletions must stay 0.
            assigned = copy;
            EXPECT_EQ(first.Get(), assigned.Get());
        }
        EXPECT_EQ(0, deletions);
        // An assignment that released its old object before taking the new one would delete the
        // object here, as first is its last holder.
        first = first;
        EXPECT_EQ(0, deletions) << "self-assignment";
        first = new CTracked(deletions);
        EXPECT_EQ(1, deletions) << "replacing lets go of the old object";
    }
    EXPECT_EQ(2, deletions);
}

TEST(SmartPtr, ResourceModeAdoptsThenCountsThroughTheResource)
{
    bool deleted = false;
    CFakeResource* resource = new CFakeResource(&deleted);
    {
        CSmartPtr<CFakeResource, CResourcePolicy> holder(resource);
        EXPECT_EQ(1, resource->m_RefCount) << "adopted without AddRef";
        {
            // Copying goes through AddRef, 1 to 2, and the end of the copy goes through Release,
            // back to 1.
            CSmartPtr<CFakeResource, CResourcePolicy> copy(holder);
            EXPECT_EQ(2, resource->m_RefCount);
        }
        EXPECT_EQ(1, resource->m_RefCount);
        EXPECT_FALSE(deleted);
    }
    // Reads the test's own flag, as the resource itself is freed by now.
    EXPECT_TRUE(deleted);
}

TEST(SmartPtr, DereferencingNullAsserts)
{
    CSmartPtr<CTracked> empty;
    try
    {
        empty->m_Deletions = 1;
        FAIL() << "no exception";
    }
    catch (const CAssertException& e)
    {
        // A find result of 0 means that the message begins with this text; the line number after
        // the parenthesis is left open.
        EXPECT_EQ(0u, std::string(e.what()).find("Unsatisfied condition\n\nm_pData != NULL\nOrnaSmartPtr ("));
    }
    CSmartPtr<CFakeResource, CResourcePolicy> emptyResource;
    EXPECT_THROW(*emptyResource, CAssertException);
}
