// A FreeType library that cannot be created: the test program's own FT_Init_FreeType stands in for FreeType's,
// since the program exports it and so the engine's calls reach it first.
#include "OrnaTestFailures.h"
#include "OrnaTextTest.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace Orna;

namespace {

bool g_FailFreeTypeInit = false;

} // namespace

extern "C" FT_Error FT_Init_FreeType(FT_Library* library)
{
    if (g_FailFreeTypeInit)
        return FT_Err_Out_Of_Memory;
    using TInit = FT_Error (*)(FT_Library*);
    static const TInit freeTypeInit = reinterpret_cast<TInit>(dlsym(RTLD_NEXT, "FT_Init_FreeType"));
    return freeTypeInit(library);
}

namespace {

class FreeTypeFailure : public Tests::CTextTest
{
protected:
    ~FreeTypeFailure() override { g_FailFreeTypeInit = false; }
};

} // namespace

TEST_F(FreeTypeFailure, ALibraryThatCannotStartRefusesTheFontAndKeepsTheLoadedOnes)
{
    Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 14);
    const unsigned int height = Fonts().GetFontHeight("Font");
    g_FailFreeTypeInit = true;
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([this] { Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 30); })
                      .find(std::string("EXCEPTION CLoadingFailed in CFontManager::LoadFont\nError in the load of '") +
                            Tests::DEJAVU_SANS +
                            "'\nFreeType2 error : Could not initialize FreeType2 library\nFile: 'OrnaFontManager' "
                            "Line: "));
    EXPECT_EQ(height, Fonts().GetFontHeight("Font"));
}
