// The programs written as authors outside the engine write them compile for each stage they are meant for.
#include "CgRealPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace Orna::Tests;

// Compiles every row of REAL_PROGRAMS without a graphics context, then walks the directory the
// other way round, so that a file added there without a row fails too.
TEST(CgRealPrograms, EveryProgramCompilesForItsStagesAndEntryFunctions)
{
    CGcontext context = cgCreateContext();
    std::set<std::string> listed;
    for (const TRealProgram& program : REAL_PROGRAMS)
    {
        listed.insert(program.File);
        std::string path = std::string(ORNA_CG_REAL) + "/" + program.File;
        CGprogram compiled =
            cgCreateProgramFromFile(context, CG_SOURCE, path.c_str(), program.Profile, program.Entry, nullptr);
        EXPECT_NE(nullptr, compiled) << program.File << " " << program.Entry << ": " << cgGetLastListing(context);
    }
    for (const auto& entry : std::filesystem::directory_iterator(ORNA_CG_REAL))
        EXPECT_EQ(1u, listed.count(entry.path().filename().string())) << entry.path() << " is compiled by no case";
    cgDestroyContext(context);
    // Reading the error clears it, so a failed compile here leaves nothing behind for a later test
    // in the same process.
    cgGetError();
}
