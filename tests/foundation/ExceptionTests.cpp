/*
 * Pins the exact texts that the exception classes compose, the rule for which object counts as the
 * last exception, and what ORNA_ASSERT and ORNA_THROW add when they raise. Texts are compared
 * whole, so a change of wording, line break or separator shows up here. The raise tests capture
 * the log as well, because an assertion must leave it empty while a logged raise must write one
 * entry.
 */
#include "OrnaTestLog.h"

#include <Orna/OrnaRaise.h>

#include <gtest/gtest.h>

using namespace Orna;

TEST(Exception, DefaultHasEmptyMessageAndUndefinedShortMessage)
{
    CException e;
    EXPECT_STREQ("", e.what());
    EXPECT_STREQ("EXCEPTION undefined", e.what_short());
}

// Exception is held by value as the base class, so the derived objects in the table are sliced
// when copied in. The comparison therefore works only while the composed texts live in the
// CException part, not in an override of a derived class.
struct TExceptionTexts
{
    const char* Name;
    CException Exception;
    std::string Full;
    std::string Short;
};

TEST(Exception, DerivedTypesComposeTheirTexts)
{
    // The short text joins the heading and the first detail with an arrow and drops the rest:
    // "gone" and "broken" appear only in the full text. The assertion sets no short text and keeps
    // the default one.
    const TExceptionTexts cases[] = {
        {"assert", CAssertException("a.cpp", 7, "Unsatisfied condition\n\nx != 0"),
         "Unsatisfied condition\n\nx != 0\na.cpp (7)", "EXCEPTION undefined"},
        {"conversion", CBadConversion("bad", "F::G"), "EXCEPTION CBadConversion in F::G\nConversion error : bad",
         "EXCEPTION CBadConversion in F::G --> Conversion error : bad"},
        {"dynlib", CDynLibError("lib.so", "gone", "CDynLib::Load"),
         "EXCEPTION CDynLibError in CDynLib::Load\nError in the library 'lib.so'\ngone",
         "EXCEPTION CDynLibError in CDynLib::Load --> Error in the library 'lib.so'"},
        {"loading", CLoadingFailed("a.bmp", "broken", "X::Y"),
         "EXCEPTION CLoadingFailed in X::Y\nError in the load of 'a.bmp'\nbroken",
         "EXCEPTION CLoadingFailed in X::Y --> Error in the load of 'a.bmp'"},
        {"memory", COutOfMemory("no room", "M::N"), "EXCEPTION COutOfMemory in M::N\nno room",
         "EXCEPTION COutOfMemory in M::N"},
        {"unsupported", CUnsupported("Z", "F::G"), "EXCEPTION CUnsupported in F::G\nUnsupported feature : Z",
         "EXCEPTION CUnsupported in F::G --> Unsupported feature : Z"},
    };
    for (const TExceptionTexts& c : cases)
    {
        EXPECT_EQ(c.Full, c.Exception.what()) << c.Name;
        EXPECT_EQ(c.Short, c.Exception.what_short()) << c.Name;
    }
}

TEST(Exception, SetFileLineAppendsThePositionToBothTexts)
{
    CUnsupported e("Z", "F::G");
    // The position is appended to texts already composed: as a new line in the full text, as a
    // parenthesised suffix in the short one.
    e.SetFileLine("x.cpp", 12);
    EXPECT_STREQ("EXCEPTION CUnsupported in F::G\nUnsupported feature : Z\nFile: 'x.cpp' Line: 12", e.what());
    EXPECT_STREQ("EXCEPTION CUnsupported in F::G --> Unsupported feature : Z (x.cpp, L12)", e.what_short());
}

TEST(Exception, BadDeleteNamesTheKindAndTheWholeAddress)
{
    // The flag true selects the new[] / delete wording. The address is padded to eight hex digits,
    // so 0x1234 prints as 0x00001234.
    CBadDelete array(reinterpret_cast<const void*>(0x1234), "a.cpp", 3, true);
    EXPECT_STREQ("EXCEPTION CBadDelete --> new[] / delete detectee\nAddress : 0x00001234\nSource file : a.cpp (3)",
                 array.what());
    EXPECT_STREQ("EXCEPTION CBadDelete --> new[] / delete detectee", array.what_short());

    // Eight digits are a minimum and not a limit: a value cut to 32 bits would print as 0x12345678
    // and fail.
    CBadDelete single(reinterpret_cast<const void*>(0x7FFE12345678), "b.cpp", 4, false);
    EXPECT_STREQ("EXCEPTION CBadDelete --> new / delete[] detectee\nAddress : 0x7FFE12345678\nSource file : b.cpp (4)",
                 single.what());
}

TEST(Exception, LastExceptionIsTheLatestBuiltAndNeverADestroyedOne)
{
    CLoadingFailed first("a", "b", "c");
    EXPECT_EQ(&first, CException::GetLastException());

    CLoadingFailed copy(first);
    EXPECT_EQ(&first, CException::GetLastException()) << "copying leaves it unchanged";
    copy = first;
    EXPECT_EQ(&first, CException::GetLastException()) << "assigning leaves it unchanged";

    {
        CUnsupported second("z", "w");
        EXPECT_EQ(&second, CException::GetLastException());
    }
    // first is still alive at this point, yet null is expected: destroying the latest exception
    // clears the record and does not fall back to an earlier one.
    EXPECT_EQ(nullptr, CException::GetLastException());
}

TEST(Exception, CaughtAsStdExceptionGivesTheFullMessage)
{
    try
    {
        throw CLoadingFailed("f", "m", "w");
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ("EXCEPTION CLoadingFailed in w\nError in the load of 'f'\nm", e.what());
    }
}

TEST(Raise, AssertionCarriesTheConditionTextAndPositionWithoutLogging)
{
    Tests::CLogCapture log;
    int x = 0;
    // The offset must reach the line of the macro, three below. Adding or removing a line in
    // between breaks the expected text.
    int line = __LINE__ + 3;
    try
    {
        ORNA_ASSERT(x != 0);
        FAIL() << "no exception";
    }
    catch (const CAssertException& e)
    {
        EXPECT_EQ("Unsatisfied condition\n\nx != 0\nExceptionTests (" + std::to_string(line) + ")", e.what());
        EXPECT_STREQ("EXCEPTION undefined", e.what_short());
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Raise, LoggedRaiseStampsLogsAndThrows)
{
    Tests::CLogCapture log;
    int line = __LINE__ + 3;
    try
    {
        ORNA_THROW(CUnsupported("Z", "F::G"));
    }
    catch (const CUnsupported& e)
    {
        const std::string expected = "EXCEPTION CUnsupported in F::G --> Unsupported feature : Z (ExceptionTests, L" +
                                     std::to_string(line) + ")";
        EXPECT_EQ(expected, e.what_short());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(expected, log.Entries()[0]);
        // Returning from the handler leaves the FAIL below reachable only when nothing was thrown.
        return;
    }
    FAIL() << "no exception";
}

TEST(Raise, LoggedRaiseWithoutLoggerStillThrowsItsOwnException)
{
    // No log capture is set up here. ILogger::Log asserts when no logger is installed, so this
    // checks that such an assertion does not replace the exception being raised.
    EXPECT_THROW(ORNA_THROW(CLoadingFailed("f", "m", "w")), CLoadingFailed);
}

TEST(Raise, SourceNameDropsDirectoryAndExtension)
{
    // Both separators count whatever the platform, and a name with neither directory nor extension
    // comes back unchanged.
    EXPECT_EQ("OrnaRoot", SourceName("/src/engine/root/OrnaRoot.cpp"));
    EXPECT_EQ("OrnaSmartPtr", SourceName("OrnaSmartPtr.h"));
    EXPECT_EQ("Name", SourceName("C:\\dir\\Name.cpp"));
    EXPECT_EQ("Plain", SourceName("Plain"));
}
