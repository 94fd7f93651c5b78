// The preprocessor, through the compiler: a program with directives must compile to the GLSL of the same program
// written out by hand; errors name the file, line and column where the author wrote the token, through macros,
// #include and #line; every bound against hostile input ends in its error.
#include "OrnaTestFiles.h"

#include <OrnaCg/Cg.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace Orna::Tests;
using namespace std::string_literals;

namespace {

using TFiles = std::map<std::string, std::string>;

// Compiles Cg sources made of strings and compares the text that comes back, either GLSL or an
// error listing. Compile writes the sources to files, since #include reads from disk, and leaves
// the error code in m_Error, where the next compile overwrites it; Glsl adds the check that there
// was no error. Tables hold the rows for macros, conditions, conditionals and errors, and a test
// loops over each table. The tests of bounds build their sources with small generators and often
// try both the largest input that passes and the first that fails.
class CgPreprocessor : public ::testing::Test
{
protected:
    // The fixture is built anew for each test, so tests share no context, while the compiles
    // inside one test do.
    CgPreprocessor() : m_Context(cgCreateContext()) {}
    // This body runs before the members are destroyed, so the context is gone by the time the
    // scratch folder goes.
    ~CgPreprocessor() override { cgDestroyContext(m_Context); }

    // Writes `files` (making their folders) and compiles `main`: the GLSL text, or the listing when the compile
    // fails (with m_Error set to the error).
    std::string Compile(const std::string& main, const TFiles& files, CGprofile profile = CG_PROFILE_GLSLF)
    {
        // Names are relative paths, so the files land under the current folder, and Clear relies
        // on that being the scratch folder. A file written by an earlier compile is replaced when
        // its name comes again, which lets loops reuse main.pcg; files not named this time stay.
        for (const auto& [name, text] : files)
        {
            std::filesystem::path path(name);
            // A bare name such as main.pcg has an empty parent path, and there is no folder to
            // make for it.
            if (path.has_parent_path())
                std::filesystem::create_directories(path.parent_path());
            WriteFile(name, text);
        }
        // The entry function is looked up as main, with no extra compiler arguments. A null result
        // means that the compile failed and selects the listing below.
        CGprogram program = cgCreateProgramFromFile(m_Context, CG_SOURCE, main.c_str(), profile, "main", nullptr);
        // Read right after the compile, before the calls below can set an error of their own.
        m_Error = cgGetError();
        // The text is copied into a std::string because the program it comes from is destroyed
        // before the return.
        std::string result = program ? cgGetProgramString(program, CG_COMPILED_PROGRAM) : cgGetLastListing(m_Context);
        if (program)
            cgDestroyProgram(program);
        return result;
    }

    // The fixed name main.pcg is why the expected listings of single sources begin with it, unless
    // #line renames the file.
    std::string Compile(const std::string& source) { return Compile("main.pcg", {{"main.pcg", source}}); }

    // Removes every file the test wrote.
    void Clear()
    {
        // Walks the top level alone, as remove_all takes a folder such as inc together with its
        // contents. The scratch folder itself stays, so the test can go on writing to it.
        for (const auto& entry : std::filesystem::directory_iterator(m_Scratch.Path()))
            std::filesystem::remove_all(entry.path());
    }

    // The GLSL of a program that must compile.
    std::string Glsl(const std::string& source)
    {
        std::string glsl = Compile(source);
        // Not fatal: after a failed compile the listing is returned in place of GLSL and the
        // caller's comparison goes on with it. The source is printed because loops call this for
        // many rows.
        EXPECT_EQ(CG_NO_ERROR, m_Error) << source << "\n" << glsl;
        return glsl;
    }

    // Declared before m_Context, so the folder is set up before cgCreateContext runs.
    CScratchDirectory m_Scratch;
    CGcontext m_Context;
    // Belongs to the latest Compile, so a test must look at it before it compiles again.
    CGerror m_Error = CG_NO_ERROR;
};

// Two sources that must give the same GLSL, character for character. Comparing the output lets the
// sources differ in line breaks and comments, and spares the rows from spelling out GLSL.
struct TEquivalentCase
{
    const char* Source;
    const char* Plain; // the same program without directives
};

// Operands of ## stay unexpanded: CAT(ONE, 2) joins to ONE2, which the second scan turns into 0.5,
// where expanding first would give 12. Other arguments are expanded on their own first: in
// scale(scale(0.25)) the inner call becomes scale(0.25 + 1) and the outer one scale(scale(0.25 +
// 1) + 1), and both names left there mean the function. An empty argument is allowed and pastes as
// nothing, so CAT(, x) is x and CAT(,) vanishes.
const TEquivalentCase EXPANSIONS[] = {
    // object-like macros, on one line or continued over several
    {"#define K 0.5\nfloat4 main() : COLOR { return K; }", "float4 main() : COLOR { return 0.5; }"},
    {"#define GREY \\\n    float4(0.5, \\\n           0.5, 0.5, 1)\nfloat4 main() : COLOR { return GREY; }",
     "float4 main() : COLOR { return float4(0.5, 0.5, 0.5, 1); }"},
    {"#define EMPTY\nfloat4 main() : COLOR { return EMPTY 1 EMPTY; }", "float4 main() : COLOR { return 1; }"},
    // a space before the parenthesis makes an object-like macro whose body starts with it
    {"#define F (x)\nfloat4 main(float4 x : COLOR0) : COLOR { return F; }",
     "float4 main(float4 x : COLOR0) : COLOR { return (x); }"},
    // function-like macros: arguments with parentheses and commas, calls over several lines, nested calls
    {"#define MIX(a, b) lerp(a, b, 0.25)\n"
     "float4 main() : COLOR { return MIX(float4(1, 0, 0, 1),\n  float4(0, 1, 0, 1)); }",
     "float4 main() : COLOR { return lerp(float4(1, 0, 0, 1), float4(0, 1, 0, 1), 0.25); }"},
    {"#define TWICE(x) ((x) + (x))\nfloat4 main() : COLOR { return TWICE(TWICE(0.125)); }",
     "float4 main() : COLOR { return ((((0.125) + (0.125))) + (((0.125) + (0.125)))); }"},
    {"#define NONE() 0.5\nfloat4 main() : COLOR { return NONE(); }", "float4 main() : COLOR { return 0.5; }"},
    {"#define FIRST(a, b) a\nfloat4 main() : COLOR { return FIRST(1, ) + FIRST(, 2) 3; }",
     "float4 main() : COLOR { return 1 + 3; }"},
    // arguments are expanded before they replace the parameters, and the result is scanned again
    {"#define ONE 1\n#define TWICE(x) (x + x)\nfloat4 main() : COLOR { return TWICE(ONE); }",
     "float4 main() : COLOR { return (1 + 1); }"},
    {"#define APPLY HALF\n#define HALF(x) (x * 0.5)\nfloat4 main() : COLOR { return APPLY(3); }",
     "float4 main() : COLOR { return (3 * 0.5); }"},
    // the name of a function-like macro without a parenthesis after it is no call
    {"#define f(x) x\nfloat4 main() : COLOR { float f = 0.5; return f; }",
     "float4 main() : COLOR { float f = 0.5; return f; }"},
    // a macro is not expanded again inside its own expansion, however indirectly
    {"float scale(float v) { return v * 2; }\n#define scale(v) scale(v + 1)\n"
     "float4 main() : COLOR { return scale(scale(0.25)); }",
     "float scale(float v) { return v * 2; }\nfloat4 main() : COLOR { return scale(scale(0.25 + 1) + 1); }"},
    {"#define A B\n#define B A\nfloat4 main() : COLOR { float A = 0.5, B = 0.25; return A + B; }",
     "float4 main() : COLOR { float A = 0.5, B = 0.25; return A + B; }"},
    // ## pastes tokens (its operands are not expanded, the result is), # quotes the argument
    {"#define TEX(n) TEXCOORD##n\nfloat4 main(float4 uv : TEX(3)) : COLOR { return uv; }",
     "float4 main(float4 uv : TEXCOORD3) : COLOR { return uv; }"},
    {"#define ONE 1\n#define ONE2 0.5\n#define CAT(a, b) a ## b\nfloat4 main() : COLOR { return CAT(ONE, 2); }",
     "float4 main() : COLOR { return 0.5; }"},
    {"#define CAT(a, b) a##b\nfloat4 main() : COLOR { float x = 1; return CAT(, x) + CAT(x, ) CAT(,); }",
     "float4 main() : COLOR { float x = 1; return x + x; }"},
    {"#define CAT3(a, b, c) a##b##c\nfloat4 main() : COLOR { return CAT3(1, ., 5) + CAT3(0x, 1, 0); }",
     "float4 main() : COLOR { return 1.5 + 0x10; }"},
    {"#define OP(o) o##= 2\nfloat4 main() : COLOR { float y = 1; y OP(+); return y; }",
     "float4 main() : COLOR { float y = 1; y += 2; return y; }"},
    // #undef ends a macro, and a later #define replaces it
    {"#define K 1\n#undef K\nfloat4 main() : COLOR { float K = 0.5; return K; }",
     "float4 main() : COLOR { float K = 0.5; return K; }"},
    {"#define K 1\n#define K 0.5\nfloat4 main() : COLOR { return K; }", "float4 main() : COLOR { return 0.5; }"},
    // #pragma is ignored, so is a line with # alone; a # inside a line is no directive
    {"#pragma optionNV(unroll all)\n#\n  #  define K 0.5\nfloat4 main() : COLOR { return K; }",
     "float4 main() : COLOR { return 0.5; }"},
};

} // namespace

// Passing means that the two sources agree, not that their GLSL has a particular text. Both are
// compiled as main.pcg, one after the other.
TEST_F(CgPreprocessor, MacrosExpandAsInC)
{
    for (const TEquivalentCase& c : EXPANSIONS)
        EXPECT_EQ(Glsl(c.Plain), Glsl(c.Source)) << c.Source;
}

namespace {

struct TConditionCase
{
    // Placed after #if by ConditionProgram, so it can use LEVEL, which is 3, and HALF.
    const char* Condition;
    bool True;
};

// The rows tell ways of grouping apart: 10 - 4 - 3 == 3 would fail if it grouped from the right,
// as 10 - 1 is 9, and 1 ? 0 : 1 == 0 is false because == belongs to the last operand. Values need
// 64 bits: 2147483647 + 1 stays positive, while -2147483648 squared is 2^62, and twice that wraps
// to a negative number. Division cuts toward zero, so -7 / 2 is -3 with remainder -1.
// UNKNOWN_NAME, which is no macro, counts as 0.
const TConditionCase CONDITIONS[] = {
    {"1", true},
    {"0", false},
    {"UNKNOWN_NAME", false},
    {"true", true},
    {"false", false},
    {"1 + 2 * 3 == 7", true},
    {"(1 + 2) * 3 == 9", true},
    {"10 - 4 - 3 == 3", true},
    {"-7 / 2 == -3 && -7 % 2 == -1", true},
    {"1 << 4 == 16 && 256 >> 4 == 16 && -16 >> 2 == -4", true},
    {"(5 & 3) == 1 && (5 | 3) == 7 && (5 ^ 3) == 6 && ~0 == -1", true},
    {"!0 && !!7 == 1 && -(-3) == +3", true},
    {"1 < 2 && 2 <= 2 && 3 > 2 && 2 >= 2 && 1 != 2", true},
    {"2 < 1 || 0", false},
    {"1 ? 0 : 1 == 0", false},
    {"1 ? 0 : 1 ? 2 : 3", false},
    {"0x10 == 16", true},
    {"2147483647 + 1 > 0", true},
    {"(0 - 2147483647 - 1) * (0 - 2147483647 - 1) * 2 < 0", true},
    // what && || ?: leave out is not computed, so it cannot fail
    {"0 && 1 / 0", false},
    {"1 || 1 % 0", true},
    {"1 ? 1 : 1 << 99", true},
    {"defined(LEVEL) && defined LEVEL && !defined(OTHER)", true},
    {"LEVEL >= 3 && HALF(LEVEL * 2) == LEVEL", true},
    {"LEVEL == 2", false},
};

// Turns the outcome of a condition into a program that returns 1 or 0, so that conditions can be
// checked through the GLSL. The macros come first, since #if sees just those defined above it.
std::string ConditionProgram(const std::string& condition)
{
    // HALF(LEVEL * 2) becomes ((3 * 2) / 2) and gives 3 again, which the row that compares it with
    // LEVEL needs.
    return "#define LEVEL 3\n#define HALF(x) ((x) / 2)\n#if " + condition +
           "\n#define RESULT 1\n#else\n#define RESULT 0\n#endif\nfloat4 main() : COLOR { return RESULT; }\n";
}

} // namespace

TEST_F(CgPreprocessor, ConditionsComputeWithCsOperatorsAndPrecedence)
{
    // The two possible answers are compiled once, ahead of the loop. A condition that raises an
    // error matches neither of them, and Glsl reports its listing as well.
    const std::string yes = Glsl("float4 main() : COLOR { return 1; }");
    const std::string no = Glsl("float4 main() : COLOR { return 0; }");
    for (const TConditionCase& c : CONDITIONS)
        EXPECT_EQ(c.True ? yes : no, Glsl(ConditionProgram(c.Condition))) << c.Condition;
}

namespace {

// Most groups define k with different numbers, so the GLSL shows which one was kept: with Q as 2
// the chain takes k = 2, although Q >= 2 also holds further down. In the row of skipped text the
// #ifdef without a name still counts as opened, so the next #endif closes it and #elif 1 belongs
// to the outer #if. The last #elif there is not computed once a group was taken, or 1 / 0 would be
// an error. In the comment row the condition reads 0 || 1.
const TEquivalentCase CONDITIONALS[] = {
    {"#ifdef UNSET\nfloat4 main() : COLOR { return 1; }\n#else\nfloat4 main() : COLOR { return 0; }\n#endif",
     "float4 main() : COLOR { return 0; }"},
    {"#define SET\n#ifndef SET\nfloat4 main() : COLOR { return 1; }\n#endif\nfloat4 main() : COLOR { return 0; }",
     "float4 main() : COLOR { return 0; }"},
    // the first true group of an #elif chain is taken, and no other
    {"#define Q 2\n#if Q == 1\nstatic float k = 1;\n#elif Q == 2\nstatic float k = 2;\n#elif Q >= 2\nstatic float k = "
     "3;\n#else\nstatic float k = 4;\n"
     "#endif\nfloat4 main() : COLOR { return k; }",
     "static float k = 2;\nfloat4 main() : COLOR { return k; }"},
    // conditionals nest; inside a group left out, only the conditionals count: no directive, token or #elif
    // expression there is looked at
    {"#if 1\n#if 0\nstatic float k = 1;\n#else\nstatic float k = 2;\n#endif\n#else\n#if 1\nstatic float k = "
     "3;\n#endif\n#endif\n"
     "float4 main() : COLOR { return k; }",
     "static float k = 2;\nfloat4 main() : COLOR { return k; }"},
    {"#if 0\n@ $ ' \"open\n#bogus directive\n#include \"missing.cg\"\n#error not this one\n#ifdef\n#endif\n"
     "#elif 1\nstatic float k = 2;\n#elif 1 / 0\n#endif\nfloat4 main() : COLOR { return k; }",
     "static float k = 2;\nfloat4 main() : COLOR { return k; }"},
    // a comment may hide line breaks inside a directive, as in C
    {"#if 0 /* a comment\nover lines */ || 1\nstatic float k = 2;\n#endif // a comment\nfloat4 main() : COLOR { return "
     "k; }",
     "static float k = 2;\nfloat4 main() : COLOR { return k; }"},
    // tokens after a complete #endif or #else are ignored, as old sources have them
    {"#ifdef X\n#else X\nstatic float k = 2;\n#endif X\nfloat4 main() : COLOR { return k; }",
     "static float k = 2;\nfloat4 main() : COLOR { return k; }"},
};

} // namespace

// Glsl runs on both sources, so a row fails when the wrong group is kept and also when text in a
// skipped group is read and raises an error.
TEST_F(CgPreprocessor, ConditionalsKeepTheGroupTheyChoose)
{
    for (const TEquivalentCase& c : CONDITIONALS)
        EXPECT_EQ(Glsl(c.Plain), Glsl(c.Source)) << c.Source;
}

namespace {

// A source that must not compile and the complete listing it must give. The listing is compared
// whole, so a second error or an extra line would fail the row too.
struct TErrorCase
{
    const char* Source;
    // Reads file(line,column): error: message, with lines and columns counted from 1 and the file
    // and line as #line may have changed them.
    const char* Listing;
};

const TErrorCase ERRORS[] = {
    // directives
    {"#bogus\n", "main.pcg(1,2): error: unknown directive '#bogus'"},
    {"  # 12\n", "main.pcg(1,5): error: unknown directive '#12'"},
    {"#@\n", "main.pcg(1,2): error: unexpected character '@'"},
    {"#define\n", "main.pcg(1,2): error: #define needs a macro name"},
    {"#define 1 2\n", "main.pcg(1,9): error: #define needs a macro name"},
    {"#define defined 1\n", "main.pcg(1,9): error: 'defined' cannot be the name of a macro"},
    {"#define F(a, a) a\n", "main.pcg(1,14): error: the macro 'F' has two parameters 'a'"},
    {"#define F(a b) a\n", "main.pcg(1,13): error: syntax error in the parameters of the macro 'F'"},
    {"#define F(a,\n", "main.pcg(1,12): error: syntax error in the parameters of the macro 'F'"},
    {"#define F(...) 1\n", "main.pcg(1,11): error: syntax error in the parameters of the macro 'F'"},
    {"#define F(x) #y\n", "main.pcg(1,14): error: '#' must be followed by a parameter of 'F'"},
    {"#define F(x) x ##\n", "main.pcg(1,16): error: '##' cannot be at either end of the definition of 'F'"},
    {"#define F ## x\n", "main.pcg(1,11): error: '##' cannot be at either end of the definition of 'F'"},
    {"#undef\n", "main.pcg(1,2): error: #undef needs a macro name"},
    {"#ifdef 1\n#endif\n", "main.pcg(1,8): error: #ifdef needs a macro name"},
    {"#ifndef\n#endif\n", "main.pcg(1,2): error: #ifndef needs a macro name"},
    {"#error Stop: the \"profile\" can't (do) this\n",
     "main.pcg(1,2): error: #error Stop: the \"profile\" can't (do) this"},
    {"#error\n", "main.pcg(1,2): error: #error"},
    {"#error bad\x01\x7f \xc3\xa9t\xc3\xa9\n", "main.pcg(1,2): error: #error bad?? \xc3\xa9t\xc3\xa9"},
    {"#error 1e999\n", "main.pcg(1,8): error: numeric literal out of range"},
    // macro calls
    {"#define F(a, b) a\nfloat4 main() : COLOR { return F(1); }",
     "main.pcg(2,32): error: the macro 'F' takes 2 arguments, not 1"},
    {"#define F(a) a\nfloat4 main() : COLOR { return F(1, (2, 3)); }",
     "main.pcg(2,32): error: the macro 'F' takes 1 argument, not 2"},
    {"#define F(a) a\nfloat4 main() : COLOR { return F((1); }",
     "main.pcg(2,32): error: the call of the macro 'F' has no ')'"},
    {"#define F(a) a\nfloat4 main() : COLOR { return F(1,\n#define G\n2); }",
     "main.pcg(2,32): error: the call of the macro 'F' has no ')'"},
    {"#define CAT(a, b) a##b\nfloat4 main() : COLOR { return CAT(+, /); }",
     "main.pcg(2,32): error: pasting '+' and '/' does not give a token"},
    {"#define CAT(a, b) a##b\nfloat4 main() : COLOR { return CAT(/, /); }",
     "main.pcg(2,32): error: pasting '/' and '/' does not give a token"},
    {"#define F(a) a\nfloat4 main() : COLOR { return F(1e999); }",
     "main.pcg(2,34): error: numeric literal out of range"},
    // mutual recursion stops after one round, as in C, and leaves the name for the compiler
    {"#define f(x) g(x)\n#define g(x) f(x)\nfloat4 main() : COLOR { return f(1); }",
     "main.pcg(3,32): error: unknown identifier 'f'"},
    // errors in what a macro brings are placed where it was used; an argument keeps the place it has
    {"#define BAD float3(1, 1, 1) + float4(1, 1, 1, 1)\nfloat4 main() : COLOR\n{\n    return BAD;\n}",
     "main.pcg(4,12): error: type mismatch: operator '+' cannot take 'float3' and 'float4'"},
    {"#define ID(x) x\nfloat4 main() : COLOR { return ID(  foo); }", "main.pcg(2,37): error: unknown identifier 'foo'"},
    {"#define S \"text\"\nfloat4 main() : COLOR { return S; }", "main.pcg(2,32): error: unsupported feature: strings"},
    {"#define Q(x) #x\nfloat4 main() : COLOR { return Q(a); }", "main.pcg(2,32): error: unsupported feature: strings"},
    {"#define AT @\nfloat4 main() : COLOR\n{ return AT; }", "main.pcg(3,10): error: unexpected character '@'"},
    // conditionals
    {"#if\n#endif\n", "main.pcg(1,2): error: #if needs an expression"},
    {"#if 1 +\n#endif\n", "main.pcg(1,2): error: syntax error in #if: expected a value before the end of the line"},
    {"#if (1\n#endif\n", "main.pcg(1,2): error: syntax error in #if: expected ')' before the end of the line"},
    {"#if 1 2\n#endif\n", "main.pcg(1,7): error: syntax error in #if: unexpected '2'"},
    {"#if 1 ? 2\n#endif\n", "main.pcg(1,2): error: syntax error in #if: expected ':' before the end of the line"},
    {"#if 4 / (2 - 2)\n#endif\n", "main.pcg(1,7): error: division by zero in #if"},
    {"#if 0\n#elif 1 % 0\n#endif\n", "main.pcg(2,9): error: division by zero in #elif"},
    {"#if 1 << 64\n#endif\n", "main.pcg(1,7): error: shift by 64 bits in #if"},
    {"#if 1 >> -1\n#endif\n", "main.pcg(1,7): error: shift by -1 bits in #if"},
    {"#if 1.5\n#endif\n", "main.pcg(1,5): error: #if computes with integers, not with '1.5'"},
    {"#if \"yes\"\n#endif\n", "main.pcg(1,5): error: unsupported feature: strings"},
    {"#if 1 @ 2\n#endif\n", "main.pcg(1,7): error: unexpected character '@'"},
    {"#if defined\n#endif\n", "main.pcg(1,5): error: 'defined' needs a macro name"},
    {"#if defined(X\n#endif\n", "main.pcg(1,5): error: syntax error in #if: expected ')' after 'X'"},
    {"#if defined(1)\n#endif\n", "main.pcg(1,13): error: 'defined' needs a macro name"},
    {"#else\n", "main.pcg(1,2): error: #else without #if"},
    {"#elif 1\n", "main.pcg(1,2): error: #elif without #if"},
    {"#endif\n", "main.pcg(1,2): error: #endif without #if"},
    {"#if 1\n#else\n#else\n#endif\n", "main.pcg(3,2): error: #else after #else"},
    {"#if 1\n#else\n#elif 1\n#endif\n", "main.pcg(3,2): error: #elif after #else"},
    {"#if 1\n#if 0\n#endif\nfloat4 main() : COLOR { return 1; }\n", "main.pcg(1,2): error: #if without #endif"},
    {"#ifdef X\n", "main.pcg(1,2): error: #ifdef without #endif"},
    // #line
    {"#line 10\nfloat4 main() : COLOR\n{ return foo; }", "main.pcg(11,10): error: unknown identifier 'foo'"},
    {"#line 20 \"generated.cg\"\n\nfloat4 main() : COLOR { return foo; }",
     "generated.cg(21,32): error: unknown identifier 'foo'"},
    {"#define WHERE 7 \"macro.cg\"\n#line WHERE\nfloat4 main() : COLOR { return foo; }",
     "macro.cg(7,32): error: unknown identifier 'foo'"},
    {"#line 5 \\\n  \"joined.cg\"\nfloat4 main() : COLOR { return foo; }",
     "joined.cg(5,32): error: unknown identifier 'foo'"},
    {"#line 2147483647\n\n\nfloat4 main() : COLOR { return foo; }",
     "main.pcg(2147483647,32): error: unknown identifier 'foo'"},
    {"#line 3 \"other.cg\"\n#line 9\n#if 1\n", "other.cg(9,2): error: #if without #endif"},
    {"#line\n", "main.pcg(1,2): error: #line needs a line number from 1 to 2147483647"},
    {"#line 0\n", "main.pcg(1,7): error: #line needs a line number from 1 to 2147483647"},
    {"#line x\n", "main.pcg(1,7): error: #line needs a line number from 1 to 2147483647"},
    {"#line 4 name.cg\n", "main.pcg(1,9): error: #line takes a file name in quotes after the line number"},
    // #include without a file name
    {"#include\n", "main.pcg(1,2): error: #include needs a file name in quotes"},
    {"#include common.cg\n", "main.pcg(1,10): error: #include needs a file name in quotes"},
    {"#include \"\"\n", "main.pcg(1,10): error: #include needs a file name in quotes"},
    {"#include <common.cg>\n", "main.pcg(1,10): error: #include <file> is not supported: name the file in quotes"},
    {"#include \"common.cg\n", "main.pcg(1,10): error: unterminated string"},
};

} // namespace

TEST_F(CgPreprocessor, ErrorsNameWhereTheAuthorWroteTheToken)
{
    for (const TErrorCase& c : ERRORS)
    {
        // Calls Compile and not Glsl, since an error is the expected result and the listing comes
        // back in place of GLSL.
        EXPECT_EQ(c.Listing, Compile(c.Source)) << c.Source;
        // Checked apart from the listing, as the text does not show which code the API reports.
        EXPECT_EQ(CG_COMPILER_ERROR, m_Error) << c.Source;
    }
}

// The include in light.cgh climbs from shaders/lib to shaders/defs.cgh, which works because its
// path starts at the including file. tint.cgh includes nothing: it can use TINT because the macros
// of defs.cgh, read through light.cgh, stay defined, so the order of the two includes matters.
// NAME makes a quoted name of its argument, so macros are expanded on the #include line. The first
// include is written with a backslash, which separates folders just as a slash does.
TEST_F(CgPreprocessor, IncludedFilesAreFoundFromTheFolderOfTheFileThatIncludesThem)
{
    const TFiles files = {
        {"shaders/main.pcg", "#include \"lib\\light.cgh\"\n"
                             "#define NAME(file) #file\n"
                             "#include NAME(lib/tint.cgh)\n"
                             "float4 main(float3 n : TEXCOORD0) : COLOR { return Tint(Light(n)); }\n"},
        {"shaders/lib/light.cgh",
         "#include \"../defs.cgh\"\nfloat4 Light(float3 n) { return float4(n * AMBIENT, 1); }\n"},
        {"shaders/lib/tint.cgh", "float4 Tint(float4 c) { return c * TINT; }\n"},
        {"shaders/defs.cgh", "#define AMBIENT 0.25\n#define TINT float4(1, 0.5, 0.5, 1)\n"},
    };
    // Calls Compile directly, because this program lies in a folder and Glsl compiles main.pcg.
    const std::string glsl = Compile("shaders/main.pcg", files);
    // Has to come before the Glsl call below, which compiles again and sets m_Error anew.
    EXPECT_EQ(CG_NO_ERROR, m_Error) << glsl;
    // The same program with includes and macros written out in the order they are read: Light,
    // then Tint, then main.
    EXPECT_EQ(Glsl("float4 Light(float3 n) { return float4(n * 0.25, 1); }\n"
                   "float4 Tint(float4 c) { return c * float4(1, 0.5, 0.5, 1); }\n"
                   "float4 main(float3 n : TEXCOORD0) : COLOR { return Tint(Light(n)); }\n"),
              glsl);
}

// The header s.cgh takes three forms in turn, each Compile replacing the one before, while the
// main file stays the same.
TEST_F(CgPreprocessor, AFileIncludedTwiceIsReadTwiceUnlessItSaysPragmaOnceOrHasAGuard)
{
    const std::string plain = Glsl("struct S { float v; };\nfloat4 main() : COLOR { S s; s.v = 1; return s.v; }");
    const std::string main = "#include \"s.cgh\"\n#include \"s.cgh\"\n"
                             "float4 main() : COLOR { S s; s.v = 1; return s.v; }";
    const std::string header = "struct S { float v; };\n";
    // The second reading declares S again, and the error is placed at the name S, column 8 of the
    // header's first line. Comparing the position with 0 asks that the listing begin with this
    // place and leaves the wording of the message open.
    EXPECT_EQ(0u, Compile("main.pcg", {{"main.pcg", main}, {"s.cgh", header}}).find("s.cgh(1,8): error: "));
    EXPECT_EQ(plain, Compile("main.pcg", {{"main.pcg", main}, {"s.cgh", "#pragma once\n" + header}}));
    // S_H stays defined after the first reading, so on the second one #ifndef skips the struct.
    // The header ends at #endif without a line break, and the including file must still go on with
    // a line of its own.
    EXPECT_EQ(plain,
              Compile("main.pcg", {{"main.pcg", main}, {"s.cgh", "#ifndef S_H\n#define S_H\n" + header + "#endif"}}));
}

namespace {

// A program of one or more files and the complete listing it must give.
struct TIncludeErrorCase
{
    TFiles Files; // the program is main.pcg, with the files it includes
    const char* Listing;
};

// Paths are simplified before they are shown or compared: ../missing.cgh from inc becomes
// missing.cgh, and ./../inc/a.cgh is recognised as the inc/a.cgh still being read, which makes the
// cycle. The s after one literal keeps the text behind its zero byte, where a plain C string would
// end. A file called a exists in that row, so a name cut at the zero byte would be found and the
// error would not appear. In the row that includes inc, the name is that of a folder. Control
// bytes in names are shown as '?'.
const TIncludeErrorCase INCLUDE_ERRORS[] = {
    // an error in an included file names that file; after the #include the including file's lines go on
    {{{"main.pcg", "// the light\n#include \"inc/light.cgh\"\nfloat4 main() : COLOR { return Light(); }"},
      {"inc/light.cgh", "float4 Light()\n{\n    return foo;\n}\n"}},
     "inc/light.cgh(3,12): error: unknown identifier 'foo'"},
    {{{"main.pcg", "#include \"defs.cgh\"\n\nfloat4 main() : COLOR { return foo; }"}, {"defs.cgh", "#define K 1\n"}},
     "main.pcg(3,32): error: unknown identifier 'foo'"},
    {{{"main.pcg", "#include \"defs.cgh\"\nfloat4 main() : COLOR { return BAD; }"}, {"defs.cgh", "#define BAD foo\n"}},
     "main.pcg(2,32): error: unknown identifier 'foo'"},
    // #line in an included file changes the names of that file only
    {{{"main.pcg", "#include \"gen.cgh\"\nfloat4 main() : COLOR { return foo; }"},
      {"gen.cgh", "#line 100 \"generator.cg\"\nfloat4 Light() { return 1; }\n"}},
     "main.pcg(2,32): error: unknown identifier 'foo'"},
    {{{"main.pcg", "#line 50 \"renamed.pcg\"\n#include \"gen.cgh\"\n"},
      {"gen.cgh", "#line 100 \"generator.cg\"\nfloat4 Light() { return foo; }\n"}},
     "generator.cg(100,25): error: unknown identifier 'foo'"},
    // files that cannot be included
    {{{"main.pcg", "\n#include \"missing.cgh\"\n"}},
     "main.pcg(2,10): error: #include \"missing.cgh\": the file "
     "'missing.cgh' cannot be read"},
    {{{"main.pcg", "#include \"inc/a.cgh\"\n"}, {"inc/a.cgh", "#include \"../missing.cgh\"\n"}},
     "inc/a.cgh(1,10): error: #include \"../missing.cgh\": the file 'missing.cgh' cannot be read"},
    {{{"main.pcg", "#include \"inc\"\n"}, {"inc/a.cgh", ""}},
     "main.pcg(1,10): error: #include \"inc\": the file 'inc' cannot be read"},
    {{{"main.pcg", "#include \"a\0.cgh\"\n"s}, {"a", ""}},
     "main.pcg(1,10): error: #include needs a file name in quotes"},
    {{{"main.pcg", "#line 1 \"\x01\"\n#include \"\x02\"\n"}},
     "?(1,10): error: #include \"?\": the file '?' cannot be read"},
    {{{"main.pcg", "#include \"main.pcg\"\n"}},
     "main.pcg(1,10): error: #include \"main.pcg\" makes a cycle: main.pcg "
     "-> main.pcg"},
    {{{"main.pcg", "#include \"inc/a.cgh\"\n"},
      {"inc/a.cgh", "#include \"b.cgh\"\n"},
      {"inc/b.cgh", "#include \"./../inc/a.cgh\"\n"}},
     "inc/b.cgh(1,10): error: #include \"./../inc/a.cgh\" makes a cycle: inc/a.cgh -> inc/b.cgh -> inc/a.cgh"},
    // a conditional ends in the file it starts in
    {{{"main.pcg", "#include \"open.cgh\"\n#endif\n"}, {"open.cgh", "\n#ifndef X\n"}},
     "open.cgh(2,2): error: #ifndef without #endif"},
    {{{"main.pcg", "#if 1\n#include \"close.cgh\"\n"}, {"close.cgh", "#endif\n"}},
     "close.cgh(1,2): error: #endif without #if"},
    {{{"main.pcg", "#include \"error.cgh\"\n"}, {"error.cgh", "#ifndef PROFILE\n#error PROFILE is not set\n#endif\n"}},
     "error.cgh(2,2): error: #error PROFILE is not set"},
};

} // namespace

TEST_F(CgPreprocessor, IncludeErrorsNameTheFileTheyAreIn)
{
    for (const TIncludeErrorCase& c : INCLUDE_ERRORS)
    {
        // The at call throws when a row has no main.pcg, so each row must hold one.
        EXPECT_EQ(c.Listing, Compile("main.pcg", c.Files)) << c.Files.at("main.pcg");
        EXPECT_EQ(CG_COMPILER_ERROR, m_Error);
        // Rows share one scratch folder and reuse names such as inc/a.cgh. A file left from one
        // row could otherwise be found by an #include in a later row that expects it to be absent.
        Clear();
    }
}

namespace {

// Lets the generators below make sources too long to write out. A count of 0 gives an empty
// string.
std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// `levels` conditionals inside each other around a program.
std::string NestedConditionals(int levels)
{
    // Openings and closings are equal in number, so the nesting depth is what can go wrong here.
    // The nth #if stands on line n, which gives the line of the expected error.
    return Repeated("#if 1\n", levels) + "float4 main() : COLOR { return 1; }\n" + Repeated("#endif\n", levels);
}

// `levels` calls of I() inside each other's arguments.
std::string NestedCalls(int levels)
{
    // Each "I(" takes two columns and the first starts in column 32, so the nth call is in column
    // 32 + 2 * (n - 1).
    return "#define I(x) x\nfloat4 main() : COLOR { return " + Repeated("I(", levels) + "1" + Repeated(")", levels) +
           "; }";
}

// main.pcg includes f1.cgh, which includes f2.cgh, ... up to f<depth>.cgh.
TFiles IncludeChain(int depth)
{
    // main.pcg is a file of the chain too, so depth n nests n + 1 files. The depth must be at
    // least 1, as main.pcg includes f1.cgh whatever the depth is.
    TFiles files = {{"main.pcg", "#include \"f1.cgh\"\nfloat4 main() : COLOR { return 1; }"}};
    // Stops one short of depth: with depth 3, f1 includes f2 and f2 includes f3.
    for (int i = 1; i < depth; ++i)
        files["f" + std::to_string(i) + ".cgh"] = "#include \"f" + std::to_string(i + 1) + ".cgh\"\n";
    // Empty, so the chain ends here and adds no tokens to the program.
    files["f" + std::to_string(depth) + ".cgh"] = "";
    return files;
}

} // namespace

// Conditionals and macro calls are tried on both sides of their limit, 64 levels passing and 65
// failing, so moving a limit by one breaks the test.
TEST_F(CgPreprocessor, BoundsAgainstHostileSourceEndInTheirErrors)
{
    // Finding the returned 1 in the GLSL shows that the program inside the nesting came through,
    // beyond there being no error.
    EXPECT_NE(std::string::npos, Glsl(NestedConditionals(64)).find("return vec4(1);"));
    EXPECT_EQ("main.pcg(65,2): error: conditionals nested too deeply (more than 64 levels)",
              Compile(NestedConditionals(65)));
    EXPECT_NE(std::string::npos, Glsl(NestedCalls(64)).find("return vec4(1);"));
    // The 65th call begins in column 32 + 2 * 64 = 160.
    EXPECT_EQ("main.pcg(2,160): error: macro calls nested too deeply (more than 64 levels)", Compile(NestedCalls(65)));
    // Each level doubles the tokens: 2^21 of them.
    std::string doubling = "#define M0 1 +\n";
    // M0 is two tokens and each later macro names the one before it twice, so M19 stands for 2^20
    // tokens, which is just the limit, and M20 for twice as many. The source itself stays at 22
    // short lines, so it is the expansion that has to be counted.
    for (int i = 1; i <= 20; ++i)
        doubling +=
            "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
    EXPECT_EQ("main.pcg(22,32): error: macro expansion makes more than 1048576 tokens",
              Compile(doubling + "float4 main() : COLOR { return M20 1; }"));
    // The first parenthesis is in column 5, so column 133 is that of the 129th: the error comes
    // there and not at the innermost of the 200.
    EXPECT_EQ("main.pcg(1,133): error: nesting too deep",
              Compile("#if " + Repeated("(", 200) + "1" + Repeated(")", 200) + "\n#endif\n"));
}

// Depth, number of files, bytes of one file, bytes in total and tokens each have a limit. Each
// failing source stays within the other limits, so that the one it aims at is the one reported.
TEST_F(CgPreprocessor, IncludeBoundsEndInTheirErrors)
{
    // The comma operator makes the compile finish before m_Error is read; as separate arguments of
    // a call the two would have no fixed order. With main.pcg, depth 31 makes 32 files, the most
    // that may nest.
    EXPECT_EQ(CG_NO_ERROR, (Compile("main.pcg", IncludeChain(31)), m_Error));
    // f32.cgh would be the 33rd file, and the error is placed at the #include in f31.cgh that asks
    // for it.
    EXPECT_EQ("f31.cgh(1,10): error: #include nested too deeply (more than 32 files)",
              Compile("main.pcg", IncludeChain(32)));
    // Each repetition counts as one more file, although the name is the same. The file is empty,
    // so reading it again declares nothing twice and needs no guard.
    const std::string empty = "#include \"empty.cgh\"\n";
    // Exactly 256 includes pass, so main.pcg does not count toward this limit, unlike toward the
    // nesting depth.
    EXPECT_EQ(CG_NO_ERROR,
              (Compile("main.pcg",
                       {{"main.pcg", Repeated(empty, 256) + "float4 main() : COLOR { return 1; }"}, {"empty.cgh", ""}}),
               m_Error));
    EXPECT_EQ("main.pcg(257,10): error: too many #include (more than 256 files)",
              Compile("main.pcg", {{"main.pcg", Repeated(empty, 257)}, {"empty.cgh", ""}}));
    // One byte more than 2^20. The file is all blanks, which make no tokens, so its size is the
    // sole reason to refuse it.
    EXPECT_EQ(
        "main.pcg(1,10): error: #include \"big.cgh\": the file 'big.cgh' is larger than 1048576 bytes",
        Compile("main.pcg", {{"main.pcg", "#include \"big.cgh\"\n"}, {"big.cgh", std::string((1 << 20) + 1, ' ')}}));
    // Eight bytes under the limit for one file, so four readings hold 4194272 bytes, 32 below the
    // total of 4194304. The four lines of main.pcg add 23 bytes each, 92 together, and take the
    // sum over the limit, which shows that the program's own file counts too.
    const std::string quarter((1 << 20) - 8, ' ');
    EXPECT_EQ("main.pcg(4,10): error: #include \"quarter.cgh\": the files of the program hold more than 4194304 bytes",
              Compile("main.pcg", {{"main.pcg", Repeated("#include \"quarter.cgh\"\n", 4)}, {"quarter.cgh", quarter}}));
    // 2^20 tokens of an included file and the program's own.
    EXPECT_EQ("main.pcg(2,1): error: the program has more than 1048576 tokens",
              Compile("main.pcg", {{"main.pcg", "#include \"semicolons.cgh\"\nfloat4 main() : COLOR { return 1; }"},
                                   {"semicolons.cgh", std::string(1 << 20, ';')}}));
}
