// What each library exports, as the dynamic linker sees it (nm -D --defined-only): the plug-in and the platform
// services their plain entry points only, the engine the names its public headers mark ORNA_EXPORT.
#include "MangledName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TSymbol
{
    char Kind; // nm's letter: T code, D/B data, W/V weak, u unique
    std::string Name;
};

// Runs nm through the shell and keeps each line that has an address, a kind letter and a name. The
// quotes keep a path with spaces one argument.
std::vector<TSymbol> DynamicSymbols(const std::string& library)
{
    const std::string command = "nm -D --defined-only '" + library + "'";
    // Closes the pipe if anything below throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::vector<TSymbol> symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()))
    {
        std::istringstream fields(line);
        std::string address;
        TSymbol symbol{};
        if (fields >> address >> symbol.Kind >> symbol.Name)
            symbols.push_back(symbol);
    }
    // The pipe is released first, so that pclose runs once and its exit status can be read here.
    // An empty list counts as a failure, because a test that looks for unexpected symbols would
    // pass on it.
    if (pclose(pipe.release()) != 0 || symbols.empty())
        throw std::runtime_error(command + " failed");
    return symbols;
}

// A set drops nm's order and duplicates, so the result compares directly with a set of expected
// names.
std::set<std::string> NamesOf(const std::vector<TSymbol>& symbols)
{
    std::set<std::string> names;
    for (const TSymbol& symbol : symbols)
        names.insert(symbol.Name);
    return names;
}

// Throws when the file does not open, so a header that cannot be read is not taken for one that
// marks nothing.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string WithoutComments(const std::string& source)
{
    static const std::regex comment(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(source, comment, " ");
}

// The engine's public headers, as installed: the build's include folder forwards each to its source.
std::vector<std::string> PublicHeaderTexts()
{
    // The pattern itself contains a bracket followed by a quote, which would end a raw string
    // without the "re" delimiter.
    static const std::regex forward(R"re(#include "([^"]+)"\s*)re");
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORNA_INCLUDE_DIR) / "Orna"))
    {
        std::string text = ReadFile(entry.path());
        std::smatch target;
        // The whole text must be the one include; a header with anything more is taken as it is.
        // The match points into text, so the path is copied out of it before text is replaced.
        if (std::regex_match(text, target, forward))
            text = ReadFile(target[1].str());
        texts.push_back(WithoutComments(text));
    }
    return texts;
}

// The marked names without their scope: two names that differ only by namespace or class are one
// entry here.
struct TPublicNames
{
    std::set<std::string> Namespaces;
    std::set<std::string> Exported;  // classes and functions marked ORNA_EXPORT
    std::set<std::string> Functions; // the free functions among them
};

// Finds the names by patterns in the text, without preprocessing it. Namespaces and classes are
// searched in the whole text, functions line by line, so a function's ORNA_EXPORT, its name and
// its opening bracket must share a line.
TPublicNames ReadPublicNames()
{
    static const std::regex space(R"(\bnamespace\s+([\w:]+)\s*\{)");
    static const std::regex type(R"(\b(?:class|struct)\s+ORNA_EXPORT\s+(\w+))");
    // The mark must begin the line, which leaves classes to the pattern above. The lazy part
    // passes over the return type up to the first name followed by a bracket.
    static const std::regex function(R"(^\s*ORNA_EXPORT\s+[^;{()]*?\b(operator\s*[^\s(]+|\w+)\s*\()");
    TPublicNames names;
    for (const std::string& text : PublicHeaderTexts())
    {
        for (std::sregex_iterator match(text.begin(), text.end(), space), end; match != end; ++match)
        {
            // "Orna::Tests" is split into Orna and Tests, because a mangled name gives each
            // namespace as a component of its own.
            std::istringstream path(std::regex_replace((*match)[1].str(), std::regex("::"), " "));
            for (std::string name; path >> name;)
                names.Namespaces.insert(name);
        }
        for (std::sregex_iterator match(text.begin(), text.end(), type), end; match != end; ++match)
            names.Exported.insert((*match)[1]);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            std::smatch match;
            if (!std::regex_search(line, match, function))
                continue;
            // Spaces go, so that "operator <<" becomes "operator<<", the form in which
            // ParseMangledName gives it.
            const std::string name = std::regex_replace(match[1].str(), std::regex(R"(\s+)"), "");
            names.Exported.insert(name);
            names.Functions.insert(name);
        }
    }
    return names;
}

// Section boundaries that the linker defines itself, so no header could mark them.
bool IsLinkerSymbol(const std::string& name)
{
    return name == "__bss_start" || name == "_edata" || name == "_end";
}

// The kinds nm gives to definitions that several libraries may hold, such as template instances;
// an ordinary strong definition has another letter.
bool IsWeak(char kind)
{
    return kind == 'W' || kind == 'V' || kind == 'u';
}

// Linker symbols, instances of the standard library's templates, and what belongs to a name marked ORNA_EXPORT.
bool MayEngineExport(const TSymbol& symbol, const TPublicNames& names)
{
    if (IsLinkerSymbol(symbol.Name))
        return true;
    // A name the reader does not know is refused, so the test reports it instead of passing over
    // it.
    const Orna::Tests::TMangledName parsed = Orna::Tests::ParseMangledName(symbol.Name);
    if (!parsed.Parsed)
        return false;
    // Instances of the standard library's templates that the engine's code made.
    if (parsed.InStandardLibrary)
        return IsWeak(symbol.Kind);
    // The first component that is not a public namespace decides. For {"Orna", "CRoot",
    // "Shutdown"}, Orna is skipped and CRoot is marked, so the member may be exported without a
    // mark of its own.
    for (const std::string& component : parsed.Scope)
    {
        if (names.Namespaces.count(component))
            continue;
        return names.Exported.count(component) > 0;
    }
    // Namespaces alone, or no names, belong to nothing that is marked.
    return false;
}

TEST(Exports, MangledName_GivesTheScopeOfEachKindOfSymbol)
{
    struct TCase
    {
        const char* Symbol;
        std::vector<std::string> Scope;
        bool InStandardLibrary;
        bool Complete;
    };
    // Complete is false where the reader stops early: in _ZN4Orna5CRootC2Ev it takes Orna and
    // CRoot, then meets C2, which is neither a length nor an operator. The B5cxx11 tags are read
    // over and leave no component.
    const TCase cases[] = {
        {"dllStartPlugin", {"dllStartPlugin"}, false, true},
        {"_ZN4Orna15handleTerminateEv", {"Orna", "handleTerminate"}, false, true},
        {"_ZN4Orna13LocalTimeTextB5cxx11EPKc", {"Orna", "LocalTimeText"}, false, true},
        {"_ZN4OrnalsERSoRKNS_10CRectangleE", {"Orna", "operator<<"}, false, true},
        {"_ZNK4Orna5CFile8FullnameB5cxx11Ev", {"Orna", "CFile", "Fullname"}, false, true},
        {"_ZNK4Orna10CRectangleeqERKS0_", {"Orna", "CRectangle", "operator=="}, false, true},
        {"_ZN4Orna5CRootC2Ev", {"Orna", "CRoot"}, false, false},
        {"_ZN4Orna10CSingletonINS_5CRootEE8ms_pInstE", {"Orna", "CSingleton"}, false, false},
        {"_ZN4Orna7Console12CLookDefault6UpdateEv", {"Orna", "Console", "CLookDefault", "Update"}, false, true},
        {"_ZTVN4Orna16CAssertExceptionE", {"Orna", "CAssertException"}, false, true},
        {"_ZTIN4Orna7ILoaderINS_6CImageEEE", {"Orna", "ILoader"}, false, false},
        {"_ZThn8_N4Orna13IRenderWindowD1Ev", {"Orna", "IRenderWindow"}, false, false},
        {"_ZGVZN4Orna16COGLRenderSystem7GetNameB5cxx11EvE4name", {"Orna", "COGLRenderSystem", "GetName"}, false, true},
        {"_ZNSt6vectorIiSaIiEE17_M_realloc_insertIJRKiEEEvN9__gnu_cxx17__normal_iteratorIPiS1_EEDpOT_",
         {"std", "vector"},
         true,
         false},
        {"_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7compareEPKc",
         {"std", "__cxx11", "basic_string"},
         true,
         false},
        {"_ZN9__gnu_cxx13new_allocatorIcED2Ev", {"__gnu_cxx", "new_allocator"}, true, false},
        {"_ZStplIcSt11char_traitsIcESaIcEENSt7__cxx1112basic_stringIT_T0_T1_EEPKS5_RKS8_",
         {"std", "operator+"},
         true,
         false},
    };
    // Each expectation prints the symbol, and none ends the test, so one run shows every row that
    // fails.
    for (const TCase& test : cases)
    {
        const Orna::Tests::TMangledName name = Orna::Tests::ParseMangledName(test.Symbol);
        EXPECT_TRUE(name.Parsed) << test.Symbol;
        EXPECT_EQ(test.Scope, name.Scope) << test.Symbol;
        EXPECT_EQ(test.InStandardLibrary, name.InStandardLibrary) << test.Symbol;
        EXPECT_EQ(test.Complete, name.Complete) << test.Symbol;
    }
    // A thunk of kind v needs two offsets and this has one; the next name claims 99 characters
    // where 8 are left.
    EXPECT_FALSE(Orna::Tests::ParseMangledName("_ZTv0_").Parsed);
    EXPECT_FALSE(Orna::Tests::ParseMangledName("_ZN99TooLongE").Parsed);
}

// Equal sets are required, so a missing entry point fails as well as an additional one.
TEST(Exports, GLBackend_ExportsItsTwoEntryPointsOnly)
{
    EXPECT_EQ((std::set<std::string>{"dllStartPlugin", "dllStopPlugin"}), NamesOf(DynamicSymbols(ORNA_GL_BACKEND)));
}

TEST(Exports, TerminalServices_ExportsItsSixFunctionsOnly)
{
    const std::set<std::string> functions = {
        "createTimer",  "createPlatformConfigDialog",  "createPlatformErrorDialog",
        "destroyTimer", "destroyPlatformConfigDialog", "destroyPlatformErrorDialog"};
    EXPECT_EQ(functions, NamesOf(DynamicSymbols(ORNA_TERMINAL_SERVICES)));
}

TEST(Exports, Engine_ExportsOnlyWhatItsPublicHeadersMark)
{
    const TPublicNames names = ReadPublicNames();
    // One class and one function known to be marked: if the patterns stopped finding them, the
    // test would end here rather than list the engine's symbols as unexpected.
    ASSERT_TRUE(names.Exported.count("CRoot") && names.Exported.count("handleTerminate"));
    // All offenders are gathered, so that one failure names them together.
    std::string unexpected;
    for (const TSymbol& symbol : DynamicSymbols(ORNA_ENGINE))
        if (!MayEngineExport(symbol, names))
            unexpected += "\n  " + symbol.Name;
    EXPECT_EQ("", unexpected) << "exported beyond the public headers (c++filt reads them)";
}

// The opposite direction to the test above. Only names are compared, so one exported overload
// satisfies all overloads of a function.
TEST(Exports, Engine_ExportsEveryFunctionItsPublicHeadersMark)
{
    const TPublicNames publicNames = ReadPublicNames();
    std::set<std::string> exported; // the functions directly in a namespace
    for (const TSymbol& symbol : DynamicSymbols(ORNA_ENGINE))
    {
        const Orna::Tests::TMangledName parsed = Orna::Tests::ParseMangledName(symbol.Name);
        // A constructor's scope ends with its class, so {"Orna", "CRoot"} would otherwise count as
        // a function named CRoot.
        if (!parsed.Parsed || !parsed.Complete)
            continue;
        std::vector<std::string> names;
        for (const std::string& name : parsed.Scope)
            if (!publicNames.Namespaces.count(name))
                names.push_back(name);
        // One name left after the namespaces is directly in a namespace; CFile::Fullname leaves
        // two and is passed over.
        if (names.size() == 1)
            exported.insert(names.front());
    }
    // With no functions found, the loop below would check nothing and pass.
    ASSERT_TRUE(publicNames.Functions.count("handleTerminate"));
    for (const std::string& function : publicNames.Functions)
        EXPECT_TRUE(exported.count(function)) << function << " is marked but not exported";
}

} // namespace
