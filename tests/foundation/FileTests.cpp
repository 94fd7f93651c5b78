/*
 * Checks how a file name is split into parts, how separators are converted in each direction, and
 * when a file counts as existing. Stored names use the backslash, while NativePath turns them back
 * to the slash.
 */
#include "OrnaTestFiles.h"

#include <Orna/OrnaFile.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Orna;

TEST(File, SplitsTheNameIntoItsParts)
{
    // The extension is whatever follows the last dot of the full name, so a dot in a directory
    // gives "x\readme" for "dir.x/readme". ShortFilename is cut from the file name alone and loses
    // only the last suffix.
    const struct
    {
        const char* Name;
        const char* Fullname;
        const char* Filename;
        const char* ShortFilename;
        const char* Extension;
    } cases[] = {
        {"a/b/c.tar.gz", "a\\b\\c.tar.gz", "c.tar.gz", "c.tar", "gz"},
        {"plain.txt", "plain.txt", "plain.txt", "plain", "txt"},
        {"dir\\noext", "dir\\noext", "noext", "noext", ""},
        {"dir.x/readme", "dir.x\\readme", "readme", "readme", "x\\readme"},
        {"Textures\\Wall.BMP", "Textures\\Wall.BMP", "Wall.BMP", "Wall", "BMP"},
    };
    for (const auto& c : cases)
    {
        CFile file(c.Name);
        EXPECT_EQ(c.Fullname, file.Fullname()) << c.Name;
        EXPECT_EQ(c.Filename, file.Filename()) << c.Name;
        EXPECT_EQ(c.ShortFilename, file.ShortFilename()) << c.Name;
        EXPECT_EQ(c.Extension, file.Extension()) << c.Name;
    }
    EXPECT_EQ("unknown", CFile().Fullname());
}

TEST(File, ExistsForReadableFilesOnlyWhateverTheSeparator)
{
    Tests::CScratchDirectory directory;
    std::filesystem::create_directory("sub");
    Tests::WriteFile("sub/here.txt", "x");

    EXPECT_TRUE(CFile("sub\\here.txt").Exists());
    EXPECT_TRUE(CFile("sub/here.txt").Exists());
    EXPECT_FALSE(CFile("sub\\missing.txt").Exists());
    EXPECT_FALSE(CFile("sub").Exists()) << "a directory is not a file";
}

TEST(File, NativePathUsesTheSlash)
{
    EXPECT_EQ("Textures/wall.bmp", NativePath("Textures\\wall.bmp"));
    // Mixed separators are accepted; slashes already present stay.
    EXPECT_EQ("/abs/dir/f", NativePath("\\abs\\dir/f"));
}
