/*
 * Checks trimming, case changes, splitting, conversion between text and values, and reading typed
 * values from a string. Table-driven cases print their input when they fail, so the row can be
 * found. Characters outside ASCII are written as byte escapes, which keeps the expectations
 * independent of the encoding of the source. Reader failures are compared by their complete
 * message, which a helper obtains by running the read and catching the exception.
 */
#include <Orna/OrnaException.h>
#include <Orna/OrnaStringConverter.h>
#include <Orna/OrnaStringReader.h>
#include <Orna/OrnaStringUtil.h>

#include <gtest/gtest.h>

#include <iomanip>

using namespace Orna;

TEST(StringUtil, TrimRemovesSpacesTabsAndCarriageReturnsOnly)
{
    const struct
    {
        std::string Text;
        bool Left;
        bool Right;
        std::string Expected;
    } cases[] = {
        {" \t x y \r", true, true, "x y"}, {" \t \t", true, true, ""},       {"  a  ", true, false, "a  "},
        {"  a  ", false, true, "  a"},     {"text\n", true, true, "text\n"}, {"", true, true, ""},
    };
    for (const auto& c : cases)
    {
        std::string text = c.Text;
        // Trim changes its argument, so each row is copied first. The row "text\n" comes back
        // whole because a newline is not among the trimmed characters.
        CStringUtil::Trim(text, c.Left, c.Right);
        EXPECT_EQ(c.Expected, text) << '"' << c.Text << '"';
    }
}

TEST(StringUtil, CaseChangesTouchLettersOnly)
{
    // The byte 0xC9 is a letter in Latin-1 but must pass through unchanged. The escape ends before
    // z, which is not a hexadecimal digit.
    const std::string text = "Ab-9\xC9z";
    EXPECT_EQ("ab-9\xC9z", CStringUtil::ToLower(text));
    EXPECT_EQ("AB-9\xC9Z", CStringUtil::ToUpper(text));
    std::string inPlace = text;
    // ToUpperCase and ToLowerCase change their argument, while ToUpper and ToLower return the
    // result.
    CStringUtil::ToUpperCase(inPlace);
    EXPECT_EQ("AB-9\xC9Z", inPlace);
    CStringUtil::ToLowerCase(inPlace);
    EXPECT_EQ("ab-9\xC9z", inPlace);
}

TEST(StringUtil, SplitKeepsOnlyNonEmptyRuns)
{
    const struct
    {
        std::string Text;
        std::string Delimiters;
        std::vector<std::string> Expected;
    } cases[] = {
        {",,a,,b,", ",", {"a", "b"}}, {"", ",", {}}, {",,,", ",", {}}, {"bmp, dds, jpg", " ,", {"bmp", "dds", "jpg"}},
        {"one", ",", {"one"}},
    };
    for (const auto& c : cases)
    {
        // The old element must be gone afterwards, so Split has to replace the contents and not
        // append to them.
        std::vector<std::string> tokens = {"stale"};
        // The delimiters are a set of characters: with " ," the text "bmp, dds" is cut at both the
        // comma and the space, and the empty run between them is dropped.
        CStringUtil::Split(c.Text, tokens, c.Delimiters);
        EXPECT_EQ(c.Expected, tokens) << '"' << c.Text << '"';
    }
    EXPECT_EQ("", CStringUtil::BLANK);
}

TEST(StringConverter, WritesNumbersAndBooleans)
{
    // The second argument chooses yes/no over true/false, which is the default.
    EXPECT_EQ("yes", CStringConverter::ToString(true, true));
    EXPECT_EQ("no", CStringConverter::ToString(false, true));
    EXPECT_EQ("false", CStringConverter::ToString(false, false));
    EXPECT_EQ("true", CStringConverter::ToString(true));
    EXPECT_EQ("0.5", CStringConverter::ToString(0.5f, 6, 0, ' ', 0));
    // The arguments after the value are width and fill for integers; real numbers take a precision
    // before them.
    EXPECT_EQ("007", CStringConverter::ToString(7, 3, '0', 0));
    EXPECT_EQ("  -3", CStringConverter::ToString(-3, 4));
    // The default precision is six significant digits, so 59.94012 loses its last digit.
    EXPECT_EQ("59.9401", CStringConverter::ToString(59.94012f));
    // With the fixed flag the precision counts decimals, so 2 gives "1.50".
    EXPECT_EQ("1.50", CStringConverter::ToString(1.5f, 2, 0, ' ', std::ios::fixed));
}

TEST(StringConverter, ParsesLikeTheCLibrary)
{
    // Parsing takes the leading number and ignores the rest, so "800x600" gives 800; text without
    // a leading number gives 0.
    EXPECT_FLOAT_EQ(2.5f, CStringConverter::ParseReal("2.5xyz"));
    EXPECT_EQ(0, CStringConverter::ParseInt("abc"));
    EXPECT_EQ(-12, CStringConverter::ParseInt("-12x"));
    EXPECT_EQ(123456789L, CStringConverter::ParseLong("123456789"));
    EXPECT_EQ(800u, CStringConverter::ParseUnsignedInt("800x600"));
    EXPECT_EQ(600ul, CStringConverter::ParseUnsignedLong("600"));
    EXPECT_EQ(0u, CStringConverter::ParseUnsignedInt(""));
}

TEST(StringConverter, ParseBoolIsExact)
{
    for (const char* text : {"true", "yes"})
        EXPECT_TRUE(CStringConverter::ParseBool(text)) << text;
    // Other spellings, and even a leading space, count as false and raise no error.
    for (const char* text : {"True", "1", "YES", " yes", "no", ""})
        EXPECT_FALSE(CStringConverter::ParseBool(text)) << text;
}

namespace {

// The name of std::string as GCC's libstdc++ spells it out, so the expected message depends on
// that library.
const std::string STRING_TYPE = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";

// Returns "no exception" when the read succeeds, which no expected message equals, so a missing
// failure shows up as a mismatch.
template <class TRead>
std::string ConversionError(TRead read)
{
    try
    {
        read();
    }
    catch (const CBadConversion& e)
    {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST(StringReader, ReadsValuesInOrder)
{
    CStringReader reader("12 abc");
    int number = 0;
    std::string word;
    reader >> number >> word;
    EXPECT_EQ(12, number);
    EXPECT_EQ("abc", word);
    EXPECT_NO_THROW(reader.CheckEnd());
}

TEST(StringReader, FailuresGiveTheFrenchMessages)
{
    const std::string prefix = "EXCEPTION CBadConversion in \nConversion error : ";
    EXPECT_EQ(prefix + "Impossible de convertir de \"string\" en \"int\"", ConversionError([] {
                  CStringReader reader("12 abc");
                  int a, b;
                  // The first read takes 12, and the second meets "abc" and throws.
                  reader >> a >> b;
              }));
    // Text made only of blanks must fail just as empty text does.
    for (const char* text : {"", "   \t "})
    {
        EXPECT_EQ(prefix + "Tentative d'extraire un \"" + STRING_TYPE + "\" \xE0 partir d'une cha\xEEne vide",
                  ConversionError([text] {
                      CStringReader reader(text);
                      std::string s;
                      reader >> s;
                  }))
            << '"' << text << '"';
    }
    // Reading stops right after "a", so the unread rest includes the space and is quoted as " b".
    EXPECT_EQ(prefix + "Cha\xEEne trop longue, \" b\" n'a pas \xE9t\xE9 extrait", ConversionError([] {
                  CStringReader reader("a b");
                  std::string s;
                  reader >> s;
                  reader.CheckEnd();
              }));
    // A single trailing blank is already enough for CheckEnd to throw.
    EXPECT_EQ(prefix + "Cha\xEEne trop longue, \" \" n'a pas \xE9t\xE9 extrait", ConversionError([] {
                  CStringReader reader("a ");
                  std::string s;
                  reader >> s;
                  reader.CheckEnd();
              }));
}
