/*
 * Checks the log file from header to footer, the rules for installing and replacing the logger,
 * and the length limit of an entry. A file gets its footer when its logger is replaced or removed
 * through SetLogger, so the tests do that before they read it back. SetLogger takes over the
 * object it is given, which is why no test deletes a logger.
 */
#include "OrnaTestFiles.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaException.h>
#include <Orna/OrnaLogger.h>

#include <gtest/gtest.h>

#include <regex>

using namespace Orna;

namespace {

// These patterns check the shape and not the full range: 29:00:00 would pass as a time.
const std::regex TIME("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
const std::regex DATE("[0-3][0-9]/[01][0-9]/20[0-9][0-9]");

class LoggerFile : public testing::Test
{
protected:
    // The destructor body runs before m_Directory is destroyed, so the log file is closed while
    // its directory still exists, even after a test that stopped early.
    ~LoggerFile() override { ILogger::SetLogger(nullptr); }

    Tests::CScratchDirectory m_Directory;
};

// A failed ASSERT in this helper leaves only the helper, and the calling test goes on. The size
// check comes first because four lines are indexed below.
void ExpectHeader(const std::vector<std::string>& lines)
{
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::string(55, '='), lines[0]);
    std::smatch parts;
    const std::regex header(" Orna::Engine v0\\.5\\.0 - Event log - (.{10}) (.{8})");
    ASSERT_TRUE(std::regex_match(lines[1], parts, header)) << lines[1];
    EXPECT_TRUE(std::regex_match(parts[1].str(), DATE)) << parts[1];
    EXPECT_TRUE(std::regex_match(parts[2].str(), TIME)) << parts[2];
    EXPECT_EQ(std::string(55, '='), lines[2]);
    EXPECT_EQ("", lines[3]);
}

// Counts from the end, so it works for a log with any number of entries.
void ExpectFooter(const std::vector<std::string>& lines)
{
    ASSERT_GE(lines.size(), 4u);
    const std::size_t n = lines.size();
    EXPECT_EQ("", lines[n - 4]);
    EXPECT_EQ(std::string(45, '='), lines[n - 3]);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(lines[n - 2], parts, std::regex(" Orna::Engine closed at (.{8}) - Goodbye ! ")))
        << lines[n - 2];
    EXPECT_TRUE(std::regex_match(parts[1].str(), TIME));
    EXPECT_EQ(std::string(45, '='), lines[n - 1]);
}

} // namespace

TEST_F(LoggerFile, EmptyLogIsHeaderThenFooter)
{
    ILogger::SetLogger(new CLoggerFile("empty.log"));
    ILogger::SetLogger(nullptr);

    const std::vector<std::string> lines = Tests::ReadLines("empty.log");
    // Four header lines and four footer lines, the blank separators included.
    ASSERT_EQ(8u, lines.size());
    ExpectHeader(lines);
    ExpectFooter(lines);
}

TEST_F(LoggerFile, EntriesGetTheTimeInTheFileAndNotOnStandardOutput)
{
    ILogger::SetLogger(new CLoggerFile("entries.log"));
    testing::internal::CaptureStdout();
    ILogger::Log("first %d", 1);
    // The percent sign arrives as an argument and must come out untouched; using the finished
    // message as a format again would damage it.
    ILogger::Log("%s", "100% sure");
    const std::string echoed = testing::internal::GetCapturedStdout();
    ILogger::SetLogger(nullptr);

    EXPECT_EQ("first 1\n100% sure\n", echoed);
    const std::vector<std::string> lines = Tests::ReadLines("entries.log");
    ASSERT_EQ(10u, lines.size());
    ExpectHeader(lines);
    for (int i : {4, 5})
    {
        // Eight characters of time and two of ": " precede the text, hence the offset 10 below.
        ASSERT_GE(lines[i].size(), 10u);
        EXPECT_TRUE(std::regex_match(lines[i].substr(0, 8), TIME)) << lines[i];
        EXPECT_EQ(": ", lines[i].substr(8, 2));
    }
    EXPECT_EQ("first 1", lines[4].substr(10));
    EXPECT_EQ("100% sure", lines[5].substr(10));
    ExpectFooter(lines);
}

TEST_F(LoggerFile, ReplacingTheLoggerClosesThePreviousFile)
{
    ILogger::SetLogger(new CLoggerFile("first.log"));
    ILogger::Log("one");
    ILogger::SetLogger(new CLoggerFile("second.log"));
    ILogger::Log("two");

    // The second logger is still installed here, so only the first file has its footer; the
    // fixture closes the other one.
    const std::vector<std::string> first = Tests::ReadLines("first.log");
    ASSERT_EQ(9u, first.size());
    ExpectFooter(first);
}

TEST_F(LoggerFile, InstallingTheInstalledLoggerAgainChangesNothing)
{
    ILogger* logger = new CLoggerFile("again.log");
    ILogger::SetLogger(logger);
    // The same pointer must be recognised before the old logger is released, otherwise the
    // installed logger would be destroyed and the next entry would go to a dead object.
    ILogger::SetLogger(logger);
    ILogger::Log("still here");
    ILogger::SetLogger(nullptr);

    const std::vector<std::string> lines = Tests::ReadLines("again.log");
    ASSERT_EQ(9u, lines.size()) << "one header, one entry, one footer";
    EXPECT_EQ("still here", lines[4].substr(10));
    ExpectFooter(lines);
}

TEST_F(LoggerFile, UnwritableFileRaisesAndKeepsTheInstalledLogger)
{
    Tests::CLogCapture log;
    try
    {
        // The constructor throws, so the new expression frees the memory itself and there is no
        // pointer to install or delete.
        new CLoggerFile("missing/dir/orna.log");
        FAIL() << "no exception";
    }
    catch (const CLoadingFailed& e)
    {
        const std::string full = e.what();
        // Finding the text at position 0 makes this a prefix test, which leaves the line in the
        // logger source free to change.
        EXPECT_EQ(0u, full.find("EXCEPTION CLoadingFailed in CLoggerFile::CLoggerFile\n"
                                "Error in the load of 'missing/dir/orna.log'\n"
                                "Impossible to write in file\nFile: 'OrnaLogger' Line: "))
            << full;
    }
    ASSERT_TRUE(ILogger::IsInstalled());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(0u, log.Entries()[0].find("EXCEPTION CLoadingFailed in CLoggerFile::CLoggerFile --> Error in the load "
                                        "of 'missing/dir/orna.log' (OrnaLogger, L"));
}

TEST(Logger, LogWithoutLoggerAsserts)
{
    // Removes whatever an earlier test may have left, since the assertion fires only without a
    // logger.
    ILogger::SetLogger(nullptr);
    try
    {
        ILogger::Log("lost");
        FAIL() << "no exception";
    }
    catch (const CAssertException& e)
    {
        EXPECT_EQ(0u, std::string(e.what()).find("Unsatisfied condition\n\nms_pInstance != NULL\nOrnaLogger ("));
    }
}

TEST(Logger, LongEntryIsCutAndKeepsItsSingleLineBreak)
{
    // Keeps the last message exactly as Write receives it, line break included. It holds a
    // reference, so the string must outlive the installed logger.
    struct CRawLogger : ILogger
    {
        explicit CRawLogger(std::string& last) : m_Last(last) {}
        void Write(const std::string& message) override { m_Last = message; }
        std::string& m_Last;
    };
    std::string last;
    ILogger::SetLogger(new CRawLogger(last));
    // The limit is 510 characters plus the line break: 600 are cut to 510, exactly 510 pass whole,
    // and 509 show that nothing is lost or padded just below the limit.
    const std::string text(600, 'a');
    ILogger::Log("%s", text.c_str());
    EXPECT_EQ(std::string(510, 'a') + "\n", last);

    ILogger::Log("%s", std::string(510, 'b').c_str());
    EXPECT_EQ(std::string(510, 'b') + "\n", last);
    ILogger::Log("%s", std::string(509, 'c').c_str());
    EXPECT_EQ(std::string(509, 'c') + "\n", last);
    // Releases the logger before the string it refers to goes out of scope.
    ILogger::SetLogger(nullptr);
}
