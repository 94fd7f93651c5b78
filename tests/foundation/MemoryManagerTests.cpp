// The tracker is a process-wide object that reports when the process ends, so each case runs in a child
// process (a death test that exits normally) and then reads the report it left behind.
#include "OrnaTestFiles.h"

#include <Orna/OrnaException.h>
#include <Orna/OrnaMemoryManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

using namespace Orna;

namespace {

// Each case compares exact line counts and fixed line positions, so any extra or missing line in
// the report's layout shifts the indices and fails the cases that read it.
class MemoryManager : public testing::Test
{
protected:
    // Runs `body` in a child process that then exits normally, and returns the report's lines.
    template <class TBody>
    std::vector<std::string> ReportOf(TBody body)
    {
        // The body's effects on memory stay in the child, so the report file and the exit code are
        // all that comes back. std::exit runs the destructors of static objects, which std::_Exit
        // or std::abort would skip. The empty pattern accepts whatever the child prints, and a
        // body that exits with 2 or 3 fails here.
        EXPECT_EXIT(
            {
                body();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
        // The name is relative, so the child and the parent must share a working directory.
        return Tests::ReadLines("memoryleaks.log");
    }

    // gtest builds a new fixture for each test, so this member outlives both the child process and
    // the reading of its report.
    Tests::CScratchDirectory m_Directory;
};

// A failed ASSERT leaves this function only, not the test that called it, so callers assert their
// own line count before they index further.
void ExpectHeader(const std::vector<std::string>& lines)
{
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::string(45, '='), lines[0]);
    EXPECT_EQ(" Orna::Engine v0.5.0 - Memory leak tracker - ", lines[1]);
    EXPECT_EQ(std::string(45, '='), lines[2]);
    EXPECT_EQ("", lines[3]);
}

// A pattern fragment to splice into longer expressions. It sets a minimum of eight uppercase
// digits and no maximum, so longer 64-bit addresses match too.
const char* const ADDRESS = "0x[0-9A-F]{8,}";

} // namespace

TEST_F(MemoryManager, RunWithoutAllocationsReportsNoLeak)
{
    // One call is enough to bring the tracker into being in the child. The eight lines are four of
    // header, a blank one and a box of three.
    const auto lines = ReportOf([] { CMemoryManager::Instance(); });
    ASSERT_EQ(8u, lines.size());
    ExpectHeader(lines);
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ(std::string(18, '='), lines[5]);
    EXPECT_EQ(" No leak detected ", lines[6]);
    EXPECT_EQ(std::string(18, '='), lines[7]);
}

TEST_F(MemoryManager, AllocationAndReleaseLinesNameSizeAndPosition)
{
    const auto lines = ReportOf([] {
        CMemoryManager& tracker = CMemoryManager::Instance();
        // The last argument tells the array form (true) from the single form (false), and Free has
        // to be given the same value.
        void* block = tracker.Allocate(12, CFile("src/dir/file.cpp"), 34, false);
        // The position must be announced before Free, which uses it for the deallocation line.
        tracker.NextDelete(CFile("other/place.cpp"), 56);
        tracker.Free(block, false);
    });
    // Four header lines, two events, a blank line and the box of three make ten, which puts the
    // verdict at index 8.
    ASSERT_EQ(10u, lines.size());
    ExpectHeader(lines);
    // regex_match has to cover the whole line, so padding counts: the size is right-aligned in
    // seven columns, and "src/dir/file.cpp" is shortened to its file name.
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(std::string("\\+\\+ Allocation    \\| ") + ADDRESS +
                                                      " \\|      12 bytes \\| file\\.cpp \\(34\\)")))
        << lines[4];
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(std::string("-- Deallocation  \\| ") + ADDRESS +
                                                      " \\|      12 bytes \\| place\\.cpp \\(56\\)")))
        << lines[5];
    // Both labels are padded to 17 characters, so index 17 holds the first bar. The cut runs from
    // there to the space before the next bar and yields "| 0x..." from either line.
    EXPECT_EQ(lines[4].substr(17, lines[4].find(" |", 17) - 17), lines[5].substr(17, lines[5].find(" |", 17) - 17))
        << "same address";
    EXPECT_EQ(" No leak detected ", lines[8]);
}

TEST_F(MemoryManager, LeaksAreListedInAddressOrderWithTheirTotal)
{
    const auto lines = ReportOf([] {
        CMemoryManager& tracker = CMemoryManager::Instance();
        tracker.Allocate(10, CFile("a.cpp"), 1, false);
        tracker.Allocate(20, CFile("b.cpp"), 2, true);
    });
    // Two events follow the header, then a blank line, the box at 7 to 9, a blank line, the leaks
    // at 11 and 12, a blank line and the total at 14.
    ASSERT_EQ(15u, lines.size());
    EXPECT_EQ("", lines[6]);
    EXPECT_EQ(std::string(31, '='), lines[7]);
    EXPECT_EQ(" Some leaks have been detected ", lines[8]);
    EXPECT_EQ(std::string(31, '='), lines[9]);
    EXPECT_EQ("", lines[10]);
    // The heap decides which block gets the lower address, so either block may come first. The
    // added parentheses capture the address as group 1.
    const std::regex leak(std::string("-> (") + ADDRESS + ") \\|      (10|20) bytes \\| (a|b)\\.cpp \\((1|2)\\)");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_match(lines[11], first, leak)) << lines[11];
    ASSERT_TRUE(std::regex_match(lines[12], second, leak)) << lines[12];
    // The addresses are compared as numbers, after skipping "0x", because a text comparison would
    // misorder values with different digit counts.
    EXPECT_LT(std::strtoull(first[1].str().c_str() + 2, nullptr, 16),
              std::strtoull(second[1].str().c_str() + 2, nullptr, 16));
    EXPECT_EQ("", lines[13]);
    EXPECT_EQ("-- 2 Blocks not released, 30 bytes --", lines[14]);
}

TEST_F(MemoryManager, MismatchedReleaseRaisesAndKeepsTheBlock)
{
    const auto lines = ReportOf([] {
        CMemoryManager& tracker = CMemoryManager::Instance();
        void* block = tracker.Allocate(8, CFile("dir/alloc.cpp"), 9, false);
        try
        {
            // The block came from the single form, so releasing it as an array must throw. Exit
            // code 2 means that nothing was thrown and 3 that the message was wrong; both fail the
            // check for 0 in ReportOf.
            tracker.Free(block, true);
            std::exit(2);
        }
        catch (const CBadDelete& e)
        {
            const std::string text = e.what();
            if (text.find("new / delete[]") == std::string::npos || text.find("alloc.cpp (9)") == std::string::npos)
                std::exit(3);
        }
    });
    // The refused release writes no deallocation line: header, one allocation, blank, box, blank,
    // one leak, blank and total make 13.
    ASSERT_EQ(13u, lines.size());
    EXPECT_TRUE(std::regex_search(lines[10], std::regex("\\|       8 bytes \\| alloc\\.cpp \\(9\\)$"))) << lines[10];
    EXPECT_EQ("-- 1 Blocks not released, 8 bytes --", lines[12]);
}

TEST_F(MemoryManager, AnnouncedPositionWaitsForTheNextTrackedRelease)
{
    const auto lines = ReportOf([] {
        CMemoryManager& tracker = CMemoryManager::Instance();
        void* tracked = tracker.Allocate(4, CFile("a.cpp"), 1, false);
        tracker.NextDelete(CFile("untracked.cpp"), 7);
        // The tracker never handed out this block, so its release leaves no line and does not use
        // up the announced position.
        tracker.Free(std::malloc(16), false);
        tracker.Free(tracked, false);
    });
    // Ten lines mean one allocation and one deallocation, so the malloc block was not recorded.
    ASSERT_EQ(10u, lines.size());
    EXPECT_TRUE(std::regex_search(lines[5], std::regex("^-- Deallocation .* untracked\\.cpp \\(7\\)$"))) << lines[5];
}

TEST_F(MemoryManager, UnannouncedReleaseHasAnUnknownPosition)
{
    const auto lines = ReportOf([] {
        CMemoryManager& tracker = CMemoryManager::Instance();
        tracker.Free(tracker.Allocate(4, CFile("a.cpp"), 1, false), false);
    });
    ASSERT_EQ(10u, lines.size());
    EXPECT_TRUE(std::regex_search(lines[5], std::regex("^-- Deallocation .* unknown \\(0\\)$"))) << lines[5];
}

TEST_F(MemoryManager, UnwritableReportRaisesLoadingFailed)
{
    // ReportOf is not used because there is no report to read: a directory already has the file's
    // name, so opening it for writing fails.
    EXPECT_EXIT(
        {
            std::filesystem::create_directory("memoryleaks.log");
            try
            {
                CMemoryManager::Instance();
                std::exit(2);
            }
            catch (const CLoadingFailed& e)
            {
                std::exit(std::string(e.what()) == "EXCEPTION CLoadingFailed in CMemoryManager::CMemoryManager\n"
                                                   "Error in the load of 'memoryleaks.log'\n"
                                                   "Impossible to write in file"
                              ? 0
                              : 3);
            }
        },
        testing::ExitedWithCode(0), "");
}
