/*
 * Sorts words by exact, case-sensitive lookup: language keywords, words refused as unsupported,
 * and names of geometry primitives. Each lookup is built from its table on first use, so adding a
 * word to a table is enough to have it recognised. RefuseWord turns a refused word into the error
 * shown to the user.
 */
#include "CgKeywords.h"

#include "CgTokenReader.h"

#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace Orna::Cg {

namespace {

const char* const KEYWORDS[] = {"if",       "else",   "for",     "while", "do",    "return",  "break",
                                "continue", "struct", "uniform", "in",    "out",   "inout",   "const",
                                "static",   "extern", "inline",  "true",  "false", "typedef", "discard"};

const char* const UNSUPPORTED[] = {"switch",   "case",      "default",   "goto",      "asm",      "asm_fragment",
                                   "compile",  "pass",      "technique", "interface", "template", "packed",
                                   "register", "sampler",   "string",    "double",    "unsigned", "long",
                                   "short",    "char",      "enum",      "union",     "sizeof",   "this",
                                   "class",    "namespace", "operator",  "volatile",  "signed",   "static_cast"};

// Words whose error should name the feature behind them. They need not be repeated in UNSUPPORTED,
// because IsUnsupportedWord looks in both.
const struct
{
    const char* Word;
    const char* Feature;
} FEATURES[] = {{"sampler1DARRAY", "texture arrays"},   {"sampler2DARRAY", "texture arrays"},
                {"samplerCUBEARRAY", "texture arrays"}, {"samplerBUF", "texture buffers"},
                {"emitVertex", "geometry programs"},    {"restartStrip", "geometry programs"},
                {"AttribArray", "geometry programs"}};

const char* const PRIMITIVES[] = {"POINT", "LINE", "LINE_ADJ", "TRIANGLE", "TRIANGLE_ADJ"};

// Null for a word without a named feature, which callers use as a plain yes or no.
const char* Feature(const std::string& word)
{
    static const std::unordered_map<std::string, const char*> features = [] {
        std::unordered_map<std::string, const char*> byWord;
        for (const auto& feature : FEATURES)
            byWord.emplace(feature.Word, feature.Feature);
        return byWord;
    }();
    auto found = features.find(word);
    return found == features.end() ? nullptr : found->second;
}

} // namespace

// Both are asked about every name the compiler reads, so they look the word up in a set built once.
bool IsKeyword(const std::string& word)
{
    static const std::unordered_set<std::string> words(std::begin(KEYWORDS), std::end(KEYWORDS));
    return words.count(word) != 0;
}

bool IsUnsupportedWord(const std::string& word)
{
    static const std::unordered_set<std::string> words(std::begin(UNSUPPORTED), std::end(UNSUPPORTED));
    return words.count(word) != 0 || Feature(word);
}

// Does not test the word itself, so callers decide beforehand that it is to be refused.
void RefuseWord(const TToken& word)
{
    const char* feature = Feature(word.Text);
    std::string quoted = "'" + word.Text + "'";
    // sampler2DARRAY gives "texture arrays ('sampler2DARRAY')", while goto, which has no feature
    // text, gives just "'goto'".
    Fail(word, "unsupported feature: " + (feature ? std::string(feature) + " (" + quoted + ")" : quoted));
}

// These words are in neither of the other word lists, so IsKeyword and IsUnsupportedWord are both
// false for them.
bool IsGeometryPrimitive(const std::string& word)
{
    static const std::unordered_set<std::string> words(std::begin(PRIMITIVES), std::end(PRIMITIVES));
    return words.count(word) != 0;
}

} // namespace Orna::Cg
