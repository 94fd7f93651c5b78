// A root whose platform services library lacks one of its functions (this program runs on the broken
// stand-ins): the construction fails cleanly and leaves no root.
#include "OrnaTestFiles.h"

#include <Orna/OrnaException.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRoot.h>

#include <gtest/gtest.h>

using namespace Orna;

TEST(BrokenServices, ConstructionFailsNamingTheMissingFunctionAndTakesItselfDown)
{
    Tests::CScratchDirectory directory;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            CRoot::Instance();
            FAIL() << "no exception";
        }
        catch (const CDynLibError& e)
        {
            EXPECT_EQ(0u, std::string(e.what()).find("EXCEPTION CDynLibError in CPlatformManager::CPlatformManager\n"
                                                     "Error in the library 'OrnaTerminalServices.dll'\n"
                                                     "Cannot find symbol destroyTimer\n"));
        }
        EXPECT_FALSE(CRoot::IsCreated());
        EXPECT_FALSE(ILogger::IsInstalled());
        const std::vector<std::string> lines = Tests::ReadLines("orna.log");
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ("<-- Shutdown Root", lines[lines.size() - 5].substr(10));
        EXPECT_EQ(std::string(45, '='), lines.back());
    }
}
