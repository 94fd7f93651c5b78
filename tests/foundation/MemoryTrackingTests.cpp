// A program whose allocations in TrackedAllocations.cpp go through the tracker by including the opt-in header.
#include "OrnaTestFiles.h"
#include "TrackedAllocations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {

// The bodies are plain functions from TrackedAllocations.cpp, since recorded positions must name
// the file that includes the tracking header.
std::vector<std::string> ReportOf(void (*body)())
{
    EXPECT_EXIT(
        {
            body();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    return Orna::Tests::ReadLines("memoryleaks.log");
}

} // namespace

TEST(MemoryTracking, NewAndDeleteInATrackedFileAreRecordedWithTheirPositions)
{
    Orna::Tests::CScratchDirectory directory;
    const auto lines = ReportOf(AllocateAndReleaseBoth);
    // Four header lines, four events, a blank line and the box of three.
    ASSERT_EQ(12u, lines.size());
    const std::string file = " TrackedAllocations\\.cpp \\(";
    // The sizes are those of one int and of int[3], 4 and 3 * 4 = 12 bytes. The pattern stops at
    // the opening parenthesis, so moving code within that file does not break it.
    EXPECT_TRUE(std::regex_search(lines[4], std::regex("^\\+\\+ Allocation .*       4 bytes \\|" + file))) << lines[4];
    EXPECT_TRUE(std::regex_search(lines[5], std::regex("^-- Deallocation .*       4 bytes \\|" + file))) << lines[5];
    EXPECT_TRUE(std::regex_search(lines[6], std::regex("^\\+\\+ Allocation .*      12 bytes \\|" + file))) << lines[6];
    EXPECT_TRUE(std::regex_search(lines[7], std::regex("^-- Deallocation .*      12 bytes \\|" + file))) << lines[7];
    EXPECT_EQ(" No leak detected ", lines[10]);
}

TEST(MemoryTracking, ABlockNeverDeletedIsReportedAsALeak)
{
    Orna::Tests::CScratchDirectory directory;
    const auto lines = ReportOf(LeakOneInteger);
    // Calling back() on an empty vector is undefined, so the test must stop here if no report was
    // read.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("-- 1 Blocks not released, 4 bytes --", lines.back());
}

TEST(MemoryTracking, DeleteOfABlockFromTheOtherFormEndsTheProgramWithTheTrackerMessage)
{
    Orna::Tests::CScratchDirectory directory;
    // EXPECT_DEATH needs an abnormal end and a match in the error output, whereas ReportOf insists
    // on exit code 0.
    EXPECT_DEATH(DeleteArrayAsSingle(), "new\\[\\] / delete detectee");
}
