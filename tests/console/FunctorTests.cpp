/*
 * Checks how Bind turns methods and free functions into functors that take one text and give one
 * back, and how CFunctor shares the function it holds. Parameters are read from the text in order
 * and converted to the method's types, and the result is written as text. Text that is missing, of
 * the wrong type or left over ends in CBadConversion before the function is called.
 */
#include <Orna/OrnaFunctor.h>

#include "OrnaTestLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orna;
using namespace Orna::Console;

namespace {

class CCalculator
{
public:
    // Only Negate raises the count, so it is the method to bind when a test must see whether a
    // call took place.
    int Count() const { return m_Calls; }
    int Negate(int value)
    {
        ++m_Calls;
        return -value;
    }
    float Scale(float value) const { return value * m_Factor; }
    int Subtract(int left, int right) const { return left - right; }
    // Mixes references and values, so the words read from the text must be held somewhere until
    // the call is over.
    std::string Join(const std::string& first, std::string second, const std::string& third) const
    {
        return first + "-" + second + "-" + third;
    }
    // The text " 3 0.5 xy" gives 3 * 0.5 + 2 letters = 3.5.
    float Mix(int count, float share, const std::string& name) const { return count * share + name.size(); }
    bool IsPositive(int value) const noexcept { return value > 0; }
    const std::string& Name() const { return m_Name; }
    void SetFactor(float factor) { m_Factor = factor; }

private:
    int m_Calls = 0;
    float m_Factor = 2.0f;
    std::string m_Name = "calc";
};

class CScientificCalculator : public CCalculator
{
};

std::string Greet(const std::string& name)
{
    return "hello " + name;
}

int Twice(int value)
{
    return 2 * value;
}

class CCountedFunction : public IFunction
{
public:
    // Counts living instances, so 0 after a scope shows the deletion and a value below 0 would
    // show a double one.
    static int ms_Alive;

    CCountedFunction() { ++ms_Alive; }
    ~CCountedFunction() override { --ms_Alive; }

    std::string Execute(const std::string& Params) override { return "ran" + Params; }
};
int CCountedFunction::ms_Alive = 0;

// The function name after "in" is empty in these messages, so a space stands right before the line
// break.
std::string BadConversionText(const std::string& message)
{
    return "EXCEPTION CBadConversion in \nConversion error : " + message;
}

} // namespace

TEST(Bind, ReadsParametersInOrderAndWritesTheResult)
{
    CCalculator calculator;
    CScientificCalculator scientific;
    // The rows share calculator and run in order: Count comes first and gives 0, but after the
    // Negate row it would give 1. SetFactor writes the factor 2 that is already there.
    const struct
    {
        const char* Label;
        CFunctor Function;
        std::string Params;
        std::string Expected;
    } cases[] = {
        {"no parameter, const", Bind(&CCalculator::Count, calculator), "", "0"},
        {"one int", Bind(&CCalculator::Negate, calculator), " 7", "-7"},
        {"one float", Bind(&CCalculator::Scale, calculator), " 1.25", "2.5"},
        {"two ints, in order", Bind(&CCalculator::Subtract, calculator), " 10 3", "7"},
        {"no white space needed first", Bind(&CCalculator::Subtract, calculator), "10\t\t3", "7"},
        {"three strings, by value and reference", Bind(&CCalculator::Join, calculator), " a  b c", "a-b-c"},
        {"three mixed types", Bind(&CCalculator::Mix, calculator), " 3 0.5 xy", "3.5"},
        {"noexcept, bool result", Bind(&CCalculator::IsPositive, calculator), " -1", "0"},
        {"reference result", Bind(&CCalculator::Name, calculator), "", "calc"},
        {"no result", Bind(&CCalculator::SetFactor, calculator), " 2", ""},
        {"base method, derived object", Bind(&CCalculator::Subtract, scientific), " 1 2", "-1"},
        {"free function, fixed string", Bind(&Greet, "world"), "", "hello world"},
        {"free function, fixed int", Bind(&Twice, 21), "", "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Expected, c.Function(c.Params)) << c.Label;
}

TEST(Bind, CallsTheBoundObjectItself)
{
    CCalculator calculator;
    const CFunctor negate = Bind(&CCalculator::Negate, calculator);
    negate(" 1");
    negate(" 2");
    // A functor bound to a copy would leave this at 0.
    EXPECT_EQ(2, calculator.Count());

    Bind(&CCalculator::SetFactor, calculator)(" 10");
    EXPECT_EQ(15.0f, calculator.Scale(1.5f));
}

TEST(Bind, FixedArgumentIsCopiedWhenBinding)
{
    std::string name = "world";
    // Unlike the bound object, the fixed argument is stored by value, so changing name afterwards
    // has no effect.
    const CFunctor greet = Bind(&Greet, name);
    name = "moon";
    EXPECT_EQ("hello world", greet(""));
}

TEST(Bind, ParameterTextMustHoldExactlyTheParameters)
{
    CCalculator calculator;
    // White space before a parameter is skipped, but not after the last one: " 2 3 " leaves one
    // space and fails. Join takes three words of " a b c d", and the message quotes the " d" left
    // over. Twice already has its argument, so the whole " 5" is too much.
    const struct
    {
        CFunctor Function;
        std::string Params;
        std::string Expected;
    } cases[] = {
        {Bind(&CCalculator::Subtract, calculator), " 2",
         "Tentative d'extraire un \"int\" \xE0 partir d'une cha\xEEne vide"},
        {Bind(&CCalculator::Subtract, calculator), "",
         "Tentative d'extraire un \"int\" \xE0 partir d'une cha\xEEne vide"},
        {Bind(&CCalculator::Subtract, calculator), " 2 x", "Impossible de convertir de \"string\" en \"int\""},
        {Bind(&CCalculator::Scale, calculator), " one", "Impossible de convertir de \"string\" en \"float\""},
        {Bind(&CCalculator::Subtract, calculator), " 2 3 ", "Cha\xEEne trop longue, \" \" n'a pas \xE9t\xE9 extrait"},
        {Bind(&CCalculator::Count, calculator), " ", "Cha\xEEne trop longue, \" \" n'a pas \xE9t\xE9 extrait"},
        {Bind(&CCalculator::Join, calculator), " a b c d", "Cha\xEEne trop longue, \" d\" n'a pas \xE9t\xE9 extrait"},
        {Bind(&Twice, 1), " 5", "Cha\xEEne trop longue, \" 5\" n'a pas \xE9t\xE9 extrait"},
    };
    for (const auto& c : cases)
    {
        try
        {
            c.Function(c.Params);
            ADD_FAILURE() << "no exception for \"" << c.Params << '"';
        }
        catch (const CBadConversion& e)
        {
            EXPECT_EQ(BadConversionText(c.Expected), e.what()) << '"' << c.Params << '"';
        }
    }
}

TEST(Bind, FailedReadDoesNotCallTheFunction)
{
    CCalculator calculator;
    const CFunctor negate = Bind(&CCalculator::Negate, calculator);
    // The 1 converts and only the leftover " 2" fails, so the whole text is checked ahead of the
    // call.
    EXPECT_THROW(negate(" 1 2"), CBadConversion);
    EXPECT_EQ(0, calculator.Count());
}

TEST(Functor, CopiesShareTheFunctionAndTheLastDeletesIt)
{
    {
        CFunctor original(new CCountedFunction);
        {
            CFunctor copy = original;
            CFunctor assigned;
            assigned = copy;
            EXPECT_EQ(1, CCountedFunction::ms_Alive);
            EXPECT_EQ("ran x", assigned(" x"));
        }
        // Two of the three sharers have gone, and original alone keeps the function alive.
        EXPECT_EQ(1, CCountedFunction::ms_Alive);
        EXPECT_EQ("ran", original(""));
    }
    EXPECT_EQ(0, CCountedFunction::ms_Alive);
}

TEST(Functor, EmptyFunctorThrowsWithoutLogging)
{
    // Has to exist before the call to catch whatever it logs.
    Tests::CLogCapture log;
    const CFunctor empty;
    try
    {
        empty("");
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_STREQ("Tentative d'effectuer un appel \xE0 une fonction nulle via un foncteur", e.what());
        EXPECT_STREQ("EXCEPTION undefined", e.what_short());
    }
    EXPECT_TRUE(log.Entries().empty());
}
