#include "CgKeywords.h"

#include "CgTokenReader.h"

namespace Orna::Cg {

namespace {

const char* const KEYWORDS[] = {"if",       "else",   "for",     "while", "do",    "return",  "break",
                                "continue", "struct", "uniform", "in",    "out",   "inout",   "const",
                                "static",   "extern", "inline",  "true",  "false", "typedef", "discard"};

const char* const UNSUPPORTED[] = {
    "switch",    "case",      "default",   "goto",     "asm",      "asm_fragment", "compile",    "pass",
    "technique", "interface", "template",  "packed",   "register", "sampler",      "texture",    "string",
    "double",    "unsigned",  "long",      "short",    "char",     "enum",         "union",      "sizeof",
    "this",      "class",     "namespace", "operator", "volatile", "signed",       "static_cast"};

const struct
{
    const char* Word;
    const char* Feature;
} FEATURES[] = {{"sampler1DARRAY", "texture arrays"},   {"sampler2DARRAY", "texture arrays"},
                {"samplerCUBEARRAY", "texture arrays"}, {"samplerBUF", "texture buffers"},
                {"emitVertex", "geometry programs"},    {"restartStrip", "geometry programs"},
                {"AttribArray", "geometry programs"}};

const char* const PRIMITIVES[] = {"POINT", "LINE", "LINE_ADJ", "TRIANGLE", "TRIANGLE_ADJ"};

template <size_t N>
bool Contains(const char* const (&words)[N], const std::string& word)
{
    for (const char* candidate : words)
    {
        if (word == candidate)
            return true;
    }
    return false;
}

const char* Feature(const std::string& word)
{
    for (const auto& feature : FEATURES)
    {
        if (word == feature.Word)
            return feature.Feature;
    }
    return nullptr;
}

} // namespace

bool IsKeyword(const std::string& word)
{
    return Contains(KEYWORDS, word);
}

bool IsUnsupportedWord(const std::string& word)
{
    return Contains(UNSUPPORTED, word) || Feature(word);
}

void RefuseWord(const TToken& word)
{
    const char* feature = Feature(word.Text);
    std::string quoted = "'" + word.Text + "'";
    Fail(word, "unsupported feature: " + (feature ? std::string(feature) + " (" + quoted + ")" : quoted));
}

bool IsGeometryPrimitive(const std::string& word)
{
    return Contains(PRIMITIVES, word);
}

} // namespace Orna::Cg
