/*
 * Checks how the media manager finds files on its search paths, picks a loader by media type and
 * extension, and owns the loaders registered with it. The fixture brings the manager up before
 * each test and takes it down afterwards. Recording loaders write the paths they receive into the
 * fixture's m_Calls and set a flag when they are deleted, so dispatch and ownership can be
 * observed from outside. The manager holds loaders that refer to fixture members, so it has to be
 * destroyed while those members still exist. Failures are checked by the beginning of the
 * exception's text, because a source line number follows it.
 */
#include "OrnaTestFailures.h"
#include "OrnaTestFiles.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaMediaManager.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

using namespace Orna;

namespace {

// Lists built from this inside EXPECT_EQ need parentheses around them when they hold several
// entries, since the preprocessor would split the macro's arguments at the commas between braces.
typedef std::vector<std::string> TLines;

// An image loader that records the names it is given and its own deletion.
class CRecordingLoader : public ILoader<CImage>
{
public:
    // Both references are kept, so the vector and the flag must outlive the loader.
    CRecordingLoader(std::vector<std::string>& calls, bool& deleted) : m_Calls(calls), m_Deleted(deleted) {}
    ~CRecordingLoader() override { m_Deleted = true; }

    CImage* LoadFromFile(const std::string& Filename) override
    {
        m_Calls.push_back("load " + Filename);
        // There is no picture to make; the null reaches the caller of LoadMediaFromFile, and a
        // test checks that it does.
        return nullptr;
    }

    // The image is ignored, which lets the tests save a null pointer.
    void SaveToFile(const CImage*, const std::string& Filename) override { m_Calls.push_back("save " + Filename); }

private:
    std::vector<std::string>& m_Calls;
    bool& m_Deleted;
};

// A loader that keeps both default operations.
class CModelLoader : public ILoader<CModel>
{
};

class MediaManager : public testing::Test
{
protected:
    // The members are built before this body runs, so m_Log already captures the creation message.
    MediaManager() { CMediaManager::Create(); }
    // This body runs before the members are destroyed, so loaders deleted here still find their
    // flags. Destroy must also accept that there is no manager, because some tests have destroyed
    // it themselves.
    ~MediaManager() override { CMediaManager::Destroy(); }

    CMediaManager& Manager() { return CMediaManager::Instance(); }

    CRecordingLoader* NewLoader(bool& deleted) { return new CRecordingLoader(m_Calls, deleted); }
    // A flag for a loader to set when it is deleted. Loaders may outlive the test body, until the manager goes in
    // the destructor, so their flags belong to the fixture.
    bool& DeletionFlag() { return m_DeletionFlags.emplace_back(false); }

    Tests::CLogCapture m_Log;
    Tests::CScratchDirectory m_Directory;
    std::vector<std::string> m_Calls;
    // A deque leaves references to its elements valid when it grows at the end. A vector would
    // move them, and vector<bool> could not hand out a bool& at all.
    std::deque<bool> m_DeletionFlags;
};

// Creates an existing file with its directories. Its content does not matter, as the recording
// loaders never open it.
void MakeFile(const std::string& path)
{
    std::filesystem::path native(path);
    // A bare name such as "pic.png" has an empty parent, and there is no directory to make for it.
    if (native.has_parent_path())
        std::filesystem::create_directories(native.parent_path());
    Tests::WriteFile(path, "x");
}

// The text of a CLoadingFailed raised from `source` in `where` for `file`, up to the line number.
std::string FailureText(const std::string& where, const std::string& file, const std::string& message,
                        const std::string& source)
{
    // The text stops just before the line number, so callers check that the message starts with it
    // (find returns 0) and edits to the engine's sources do not break them.
    return "EXCEPTION CLoadingFailed in " + where + "\nError in the load of '" + file + "'\n" + message + "\nFile: '" +
           source + "' Line: ";
}

} // namespace

TEST_F(MediaManager, CreationAndDestructionAreLoggedAndDestructionDeletesTheLoaders)
{
    bool& deleted = DeletionFlag();
    Manager().RegisterLoader(NewLoader(deleted), "bmp tga");
    CMediaManager::Destroy();
    EXPECT_TRUE(deleted);
    EXPECT_EQ((TLines{"--> Create MediaManager", "<-- Destroy MediaManager"}), m_Log.Entries());
}

TEST_F(MediaManager, WithoutSearchPathsOnlyTheUnchangedNameIsFound)
{
    MakeFile("here.png");
    MakeFile("sub/there.png");
    EXPECT_EQ("here.png", Manager().FindMedia("here.png").Fullname());
    // Fullname writes backslashes whatever separator the caller used.
    EXPECT_EQ("sub\\there.png", Manager().FindMedia("sub/there.png").Fullname());

    m_Log.Clear();
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { Manager().FindMedia("there.png"); })
                      .find(FailureText("CMediaManager::FindMedia", "there.png",
                                        "File not found in the research directories", "OrnaMediaManager")));
    // Raising the exception also logs it once, in a one-line form that differs from the message.
    ASSERT_EQ(1u, m_Log.Entries().size());
    EXPECT_EQ(0u, m_Log.Entries()[0].find("EXCEPTION CLoadingFailed in CMediaManager::FindMedia --> Error in the "
                                          "load of 'there.png' (OrnaMediaManager, L"));
}

TEST_F(MediaManager, TheUnchangedNameComesBeforeEveryDirectory)
{
    MakeFile("pic.png");
    MakeFile("alpha/pic.png");
    Manager().AddSearchPath("alpha");
    EXPECT_EQ("pic.png", Manager().FindMedia("pic.png").Fullname());
}

// "alpha" was added second but sorts first, so its pic.png wins. only.png is missing there, which
// shows that the search goes on to the next directory.
TEST_F(MediaManager, DirectoriesAreSearchedInByteOrderNotInTheOrderAdded)
{
    MakeFile("zeta/pic.png");
    MakeFile("alpha/pic.png");
    MakeFile("zeta/only.png");
    Manager().AddSearchPath("zeta");
    Manager().AddSearchPath("alpha");
    EXPECT_EQ("alpha\\pic.png", Manager().FindMedia("pic.png").Fullname());
    EXPECT_EQ("zeta\\only.png", Manager().FindMedia("only.png").Fullname());
}

// In the first case the entries become "a\" and "a0\", and "0" (0x30) sorts before "\" (0x5C), so
// a0 is searched first. The second case gives the same result because the backslash already there
// is kept. In the third, "a/" stays as it is, and "/" (0x2F) sorts before "0", so a is searched
// first.
TEST_F(MediaManager, ABackslashIsAppendedOnlyToDirectoriesWithoutSeparator)
{
    // "/" sorts before "0", which sorts before "\": the order shows which separator each entry ends in.
    const struct
    {
        const char* First;
        const char* Second;
        const char* Found;
    } cases[] = {
        {"a", "a0", "a0\\pic.png"},
        {"a\\", "a0", "a0\\pic.png"},
        {"a/", "a0", "a\\pic.png"},
    };
    MakeFile("a/pic.png");
    MakeFile("a0/pic.png");
    for (const auto& c : cases)
    {
        // Drops the search paths of the previous case; the next Manager() call brings up a new
        // manager with none.
        CMediaManager::Destroy();
        Manager().AddSearchPath(c.First);
        Manager().AddSearchPath(c.Second);
        // An empty directory must not disturb the search, so every case includes one.
        Manager().AddSearchPath("");
        EXPECT_EQ(c.Found, Manager().FindMedia("pic.png").Fullname()) << c.First;
    }
}

// Case is folded for the lookup alone: "TGA" in the list serves .TGA, .tga and .TgA, while the
// loader receives the name as it was written.
TEST_F(MediaManager, LoadingHandsTheFoundPathToTheLoaderOfTheLowerCasedExtension)
{
    bool& deleted = DeletionFlag();
    Manager().RegisterLoader(NewLoader(deleted), "TGA, bmp");
    Manager().AddSearchPath("textures");
    MakeFile("textures/Wall.TGA");
    MakeFile("textures/floor.tga");
    MakeFile("sky.Bmp");

    EXPECT_EQ(nullptr, Manager().LoadMediaFromFile<CImage>("Wall.TGA"));
    Manager().LoadMediaFromFile<CImage>("floor.tga");
    Manager().LoadMediaFromFile<CImage>("sky.Bmp");
    // Saving does not search: the file does not exist and the name reaches the loader without a
    // directory in front, with only its separator changed.
    Manager().SaveMediaToFile<CImage>(nullptr, "out/new.TgA");
    EXPECT_EQ((TLines{"load textures\\Wall.TGA", "load textures\\floor.tga", "load sky.Bmp", "save out\\new.TgA"}),
              m_Calls);
}

TEST_F(MediaManager, ANameWithoutLoaderFailsBeforeAnyLoaderIsCalled)
{
    bool& deleted = DeletionFlag();
    Manager().RegisterLoader(NewLoader(deleted), "png");
    // The files exist, so loading gets past the search and fails in the choice of the loader. In
    // dir.png/readme the dot belongs to the directory, which must not count as an extension.
    MakeFile("noextension");
    MakeFile("pic.jpg");
    MakeFile("dir.png/readme");
    for (const char* name : {"noextension", "pic.jpg", "dir.png/readme"})
    {
        // The message quotes the name as CFile spells it, with a backslash in the last case.
        const std::string file = CFile(name).Fullname();
        EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { Manager().LoadMediaFromFile<CImage>(name); })
                          .find(FailureText("CMediaManager::FindLoader", file,
                                            "No loader takes care of this file format", "OrnaMediaManager")))
            << name;
        EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { Manager().SaveMediaToFile<CImage>(nullptr, name); })
                          .find(FailureText("CMediaManager::FindLoader", file,
                                            "No loader takes care of this file format", "OrnaMediaManager")))
            << name;
    }
    EXPECT_TRUE(m_Calls.empty());
}

// The list holds 16 one-letter extensions with a different delimiter after almost each one. The
// doubled comma must not produce an entry, and the final "P" is found as "p".
TEST_F(MediaManager, ExtensionListsAreSplitOnSpacesAndPunctuation)
{
    bool& deleted = DeletionFlag();
    Manager().RegisterLoader(NewLoader(deleted), "a/b\\c*d.e,f;g|h-i_j\tk\nl'm\"n o  ,, P");
    for (const char* name : {"x.a", "x.b", "x.c", "x.d", "x.e", "x.f", "x.g", "x.h", "x.i", "x.j", "x.k", "x.l", "x.m",
                             "x.n", "x.o", "x.p"})
        Manager().SaveMediaToFile<CImage>(nullptr, name);
    EXPECT_EQ(16u, m_Calls.size());
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] {
                      Manager().FindLoader<CImage>("x.b\\c");
                  }).find("EXCEPTION CLoadingFailed"))
        << "an extension holding a delimiter was never registered";
}

// With delimiters alone no table entry would own the loader, so the manager, which has taken
// ownership, has to delete it during the call.
TEST_F(MediaManager, AListWithoutExtensionDeletesTheLoaderAtOnce)
{
    bool& deleted = DeletionFlag();
    Manager().RegisterLoader(NewLoader(deleted), " , ;-_ ");
    EXPECT_TRUE(deleted);
}

// The first loader starts with ten extensions and loses png to the second, which leaves nine and
// keeps it alive. Taking those nine away in one call deletes it. The second lives until its single
// extension is replaced as well.
TEST_F(MediaManager, ALaterRegistrationReplacesTheLoaderAndDeletesOnesLeftWithoutExtension)
{
    bool& first = DeletionFlag();
    bool& second = DeletionFlag();
    bool& third = DeletionFlag();
    Manager().RegisterLoader(NewLoader(first), "bmp, dds, jpg, pcx, png, pnm, raw, sgi, tga, tif");
    CRecordingLoader* pngLoader = NewLoader(second);
    Manager().RegisterLoader(pngLoader, "png");

    EXPECT_EQ(pngLoader, Manager().FindLoader<CImage>("a.PNG"));
    ILoader<CImage>* tgaLoader = Manager().FindLoader<CImage>("a.tga");
    EXPECT_NE(pngLoader, tgaLoader);
    for (const char* name : {"a.bmp", "a.dds", "a.jpg", "a.pcx", "a.pnm", "a.raw", "a.sgi", "a.tif"})
        EXPECT_EQ(tgaLoader, Manager().FindLoader<CImage>(name)) << name;
    EXPECT_FALSE(first);

    Manager().RegisterLoader(NewLoader(third), "bmp dds jpg pcx pnm raw sgi tga tif");
    EXPECT_TRUE(first) << "the first loader has no extension left";
    EXPECT_FALSE(second);
    // This is another loader with the same flag; sharing it does no harm, because the flag is not
    // checked.
    Manager().RegisterLoader(NewLoader(third), "png");
    EXPECT_TRUE(second);
}

TEST_F(MediaManager, RegisteringOneLoaderAgainAddsExtensionsWithoutASecondOwner)
{
    bool& deleted = DeletionFlag();
    CRecordingLoader* loader = NewLoader(deleted);
    Manager().RegisterLoader(loader, "bmp");
    // "bmp" is replaced by the very loader that held it, which must not be taken for one left
    // without an extension. With two entries for one pointer, Destroy still has to delete it
    // exactly once.
    Manager().RegisterLoader(loader, "tga bmp");
    EXPECT_FALSE(deleted);
    EXPECT_EQ(loader, Manager().FindLoader<CImage>("a.bmp"));
    EXPECT_EQ(loader, Manager().FindLoader<CImage>("a.tga"));
    CMediaManager::Destroy();
    EXPECT_TRUE(deleted);
}

// The same extension can belong to an image loader and to no model loader: the image lookup of md2
// succeeds while the model lookup fails, although a model loader exists for png.
TEST_F(MediaManager, EachMediaTypeHasItsOwnTable)
{
    bool& deleted = DeletionFlag();
    Manager().RegisterLoader(NewLoader(deleted), "md2");
    Manager().RegisterLoader(new CModelLoader, "png");
    Manager().SaveMediaToFile<CImage>(nullptr, "a.md2");
    EXPECT_EQ(TLines{"save a.md2"}, m_Calls);
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { Manager().FindLoader<CModel>("a.md2"); })
                      .find(FailureText("CMediaManager::FindLoader", "a.md2",
                                        "No loader takes care of this file format", "OrnaMediaManager")));
}

TEST_F(MediaManager, TheDefaultLoaderOperationsRefuse)
{
    Manager().RegisterLoader(new CModelLoader, "md2");
    // Loading needs a real file to get as far as the loader; saving out.md2 below needs none.
    MakeFile("ogre.md2");
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { Manager().LoadMediaFromFile<CModel>("ogre.md2"); })
                      .find(FailureText("ILoader::LoadFromFile", "ogre.md2",
                                        "The loader registered for this format does not take care of the import",
                                        "OrnaLoader")));
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { Manager().SaveMediaToFile<CModel>(nullptr, "out.md2"); })
                      .find(FailureText("ILoader::SaveToFile", "out.md2",
                                        "The loader registered for this format does not take care of the export",
                                        "OrnaLoader")));
}
