#include "CgKeywords.h"

#include <iterator>
#include <unordered_set>

namespace Orna::Cg {

namespace {

const char* const KEYWORDS[] = {"if",       "else",   "for",     "while", "do",   "return", "break",
                                "continue", "struct", "uniform", "in",    "out",  "inout",  "const",
                                "static",   "extern", "inline",  "true",  "false"};

const char* const UNSUPPORTED[] = {"typedef",     "switch",       "case",     "default",  "goto",      "discard",
                                   "asm",         "asm_fragment", "compile",  "pass",     "technique", "interface",
                                   "template",    "packed",       "register", "sampler",  "sampler1D", "sampler3D",
                                   "samplerRECT", "texture",      "string",   "double",   "unsigned",  "long",
                                   "short",       "char",         "enum",     "union",    "sizeof",    "this",
                                   "class",       "namespace",    "operator", "volatile", "signed",    "static_cast"};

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
    return words.count(word) != 0;
}

} // namespace Orna::Cg
