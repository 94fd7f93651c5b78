#include "CgKeywords.h"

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

bool Contains(const char* const* first, const char* const* last, const std::string& word)
{
    for (; first != last; ++first)
    {
        if (word == *first)
            return true;
    }
    return false;
}

} // namespace

bool IsKeyword(const std::string& word)
{
    return Contains(std::begin(KEYWORDS), std::end(KEYWORDS), word);
}

bool IsUnsupportedWord(const std::string& word)
{
    return Contains(std::begin(UNSUPPORTED), std::end(UNSUPPORTED), word);
}

} // namespace Orna::Cg
