/*
 * Checks the registry through which reference-counted resources are shared by name. A new resource
 * has one reference, Add takes none, and each successful Get adds one that the caller must give
 * back, so the tests pair every creation and every Get with a Release. The registry therefore does
 * not keep a resource alive: a named resource removes its own entry when its count reaches zero.
 * The fixture creates the manager before each test and destroys it afterwards, with a log capture
 * around both, because warnings are part of what is checked.
 */
#include "OrnaTestFailures.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaResourceManager.h>
#include <Orna/OrnaSmartPtr.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orna;

namespace {

// A resource that reports its own deletion.
class CTestResource : public IResource
{
public:
    // The flag is optional; tests that look at counts or log entries alone pass none. A flag that
    // is given must outlive the resource.
    explicit CTestResource(bool* pDeleted = nullptr) : m_pDeleted(pDeleted) {}
    ~CTestResource() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

private:
    bool* m_pDeleted;
};

// A resource of another kind, as a shader program is to a texture.
class COtherResource : public IResource
{
};

class ResourceManager : public testing::Test
{
protected:
    ResourceManager() { CResourceManager::Create(); }
    // Several tests have already destroyed the manager when this runs, so a second Destroy must do
    // nothing harmful.
    ~ResourceManager() override { CResourceManager::Destroy(); }

    CResourceManager& Manager() { return CResourceManager::Instance(); }

    Tests::CLogCapture m_Log;
};

typedef std::vector<std::string> TLines;

} // namespace

TEST_F(ResourceManager, CreationAndDestructionAreLogged)
{
    // The first manager comes from the fixture, which is why the expected log begins with a
    // creation that the test does not perform.
    CResourceManager::Destroy();
    CResourceManager::Create();
    CResourceManager::Destroy();
    EXPECT_EQ((TLines{"--> Create ResourceManager", "<-- Destroy ResourceManager", "--> Create ResourceManager",
                      "<-- Destroy ResourceManager"}),
              m_Log.Entries());
}

TEST_F(ResourceManager, ReleaseReturnsTheNewCountAndDeletesAtZero)
{
    bool deleted = false;
    CTestResource* resource = new CTestResource(&deleted);
    // The count goes from 1 to 2, so the two releases return 1 and 0. After the second the pointer
    // is dangling and only the flag may be read.
    resource->AddRef();
    EXPECT_EQ(1, resource->Release());
    EXPECT_FALSE(deleted);
    EXPECT_EQ(0, resource->Release());
    EXPECT_TRUE(deleted);
}

TEST_F(ResourceManager, GetSharesARegisteredResourceWithOneMoreReferencePerCall)
{
    CTestResource* resource = new CTestResource;
    Manager().Add("wall.bmp", resource);
    EXPECT_EQ("wall.bmp", resource->GetName());

    EXPECT_EQ(resource, Manager().Get<CTestResource>("wall.bmp"));
    EXPECT_EQ(resource, Manager().Get<CTestResource>("wall.bmp"));
    // One reference from the creation and two from Get make 3, so the first Release returns 2. Add
    // has contributed none.
    EXPECT_EQ(2, resource->Release());
    EXPECT_EQ(1, resource->Release());
    EXPECT_EQ(0, resource->Release());
    EXPECT_EQ(nullptr, Manager().Get<CTestResource>("wall.bmp")) << "a destroyed resource unregisters itself";
}

TEST_F(ResourceManager, GetOnAnUnknownNameReturnsNullAndTouchesNoCount)
{
    CTestResource* resource = new CTestResource;
    Manager().Add("known", resource);
    EXPECT_EQ(nullptr, Manager().Get<CTestResource>("unknown"));
    EXPECT_EQ(nullptr, Manager().Get<CTestResource>("Known")) << "names are compared byte for byte";
    EXPECT_EQ(0, resource->Release());
}

TEST_F(ResourceManager, GetOfAnotherKindReturnsNullAndTouchesNoCount)
{
    CTestResource* resource = new CTestResource;
    Manager().Add("wall.bmp", resource);
    EXPECT_EQ(nullptr, Manager().Get<COtherResource>("wall.bmp"));
    EXPECT_EQ(resource, Manager().Get<IResource>("wall.bmp")) << "its base kind is found";
    // Only the Get by base type took a reference, so the count is 2 before this line. Had the
    // failed Get counted too, this would return 2.
    EXPECT_EQ(1, resource->Release());
    EXPECT_EQ(0, resource->Release());
}

TEST_F(ResourceManager, SmartPointersInResourceModeAdoptTheReferenceOfGet)
{
    bool deleted = false;
    {
        CSmartPtr<CTestResource, CResourcePolicy> first(new CTestResource(&deleted));
        Manager().Add("shared", first);
        // The pointer takes over the reference that Get added. If it added one of its own, the
        // count would still be 1 at the end of the block and the resource would not be deleted.
        CSmartPtr<CTestResource, CResourcePolicy> second(Manager().Get<CTestResource>("shared"));
        EXPECT_EQ(first.Get(), second.Get());
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, Manager().Get<CTestResource>("shared"));
}

// Entries are erased by name without comparing the resource. Destroying the older one therefore
// takes away the newer one's entry, and the newer one finds nothing to remove when its turn comes,
// hence the warning.
TEST_F(ResourceManager, AddingANameTwiceWarnsAndTheNewerWinsUntilEitherIsDestroyed)
{
    CTestResource* first = new CTestResource;
    CTestResource* second = new CTestResource;
    Manager().Add("twice", first);
    m_Log.Clear();
    Manager().Add("twice", second);
    EXPECT_EQ(TLines{"WARNING - twice : resource already loaded !"}, m_Log.Entries());
    EXPECT_EQ("twice", first->GetName()) << "the older one keeps its name";

    CTestResource* found = Manager().Get<CTestResource>("twice");
    EXPECT_EQ(second, found);
    // Gives back the reference of Get, so that the last Release below really destroys the second
    // resource.
    found->Release();

    m_Log.Clear();
    first->Release();
    EXPECT_TRUE(m_Log.Entries().empty()) << "the older one erases the entry by its name";
    EXPECT_EQ(nullptr, Manager().Get<CTestResource>("twice"));
    second->Release();
    EXPECT_EQ(TLines{"WARNING - twice : resource destroyed but not loaded !"}, m_Log.Entries());
}

TEST_F(ResourceManager, RemovingAnUnknownNameOnlyWarns)
{
    CTestResource* resource = new CTestResource;
    Manager().Add("kept", resource);
    m_Log.Clear();
    Manager().Remove("ghost");
    EXPECT_EQ(TLines{"WARNING - ghost : resource destroyed but not loaded !"}, m_Log.Entries());
    EXPECT_EQ(resource, Manager().Get<CTestResource>("kept"));
    // One release for the creation and one for the Get in the check above.
    resource->Release();
    resource->Release();
}

TEST_F(ResourceManager, AddingNullIsAnAssertionFailureAndRegistersNothing)
{
    // The message quotes the asserted condition literally, so renaming the parameter in the
    // manager changes this text.
    EXPECT_EQ(0u, Tests::FailureMessage<CAssertException>([&] {
                      Manager().Add("null", nullptr);
                  }).find("Unsatisfied condition\n\npResource != NULL\nOrnaResourceManager ("));
    EXPECT_EQ(nullptr, Manager().Get<CTestResource>("null"));
}

TEST_F(ResourceManager, AnUnnamedResourceIsDestroyedWithoutTheManager)
{
    // With the manager gone, any use of it by the resource would bring up a new one, which
    // IsCreated and the log would both show.
    CResourceManager::Destroy();
    m_Log.Clear();
    (new CTestResource)->Release();
    EXPECT_FALSE(CResourceManager::IsCreated());
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ResourceManager, DestructionListsTheLiveResourcesInNameOrder)
{
    CTestResource* b = new CTestResource;
    CTestResource* a = new CTestResource;
    // Added as b, then a, so that the sorted list below cannot come from the order of addition.
    Manager().Add("b.tga", b);
    Manager().Add("a.tga", a);
    m_Log.Clear();

    CResourceManager::Destroy();
    EXPECT_EQ((TLines{"<-- Destroy ResourceManager", "WARNING - Some resources have not been released :", " - a.tga",
                      " - b.tga"}),
              m_Log.Entries());

    // Resources outliving the manager bring up a fresh one, which does not know them.
    m_Log.Clear();
    // A named resource asks for the manager in order to remove itself, which creates one; the
    // second release finds that manager already there. The fixture's destructor takes it down.
    a->Release();
    b->Release();
    EXPECT_EQ((TLines{"--> Create ResourceManager", "WARNING - a.tga : resource destroyed but not loaded !",
                      "WARNING - b.tga : resource destroyed but not loaded !"}),
              m_Log.Entries());
}

// Does not use the fixture, whose log capture would live until the end of the test. Here the
// capture ends with the inner block, so the named resource is released with neither a manager nor
// a logger in place.
TEST(ResourceOutlivingTheEngine, LeavesQuietlyWhenThereIsNeitherRegistryNorLog)
{
    CTestResource* resource = nullptr;
    {
        Tests::CLogCapture log;
        CResourceManager::Create();
        resource = new CTestResource;
        CResourceManager::Instance().Add("late.tga", resource);
        CResourceManager::Destroy();
    }
    // Checks the precondition: with a logger still installed, the release below would take the
    // ordinary path and prove nothing.
    ASSERT_FALSE(ILogger::IsInstalled());
    EXPECT_NO_THROW(resource->Release());
    EXPECT_FALSE(CResourceManager::IsCreated());
}
