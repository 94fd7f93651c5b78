#include "ConfigText.h"

#include <tinyxml.h>

namespace Orna::Config {

namespace {

constexpr std::size_t PAST_END_GUARD = 8;

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Whether the tag opened by the '<' at `open` is an empty element ("<name ... />"). Quotes are followed as
// attribute values, which is how the parser reads every tag it accepts. Anything the parser might read otherwise
// counts as content: a '<' outside quotes (an unquoted value may hold one), the end of the text, and bytes
// outside ASCII, which the parser may take as parts of multi-byte characters, quotes included.
bool IsEmptyElement(const std::string& text, std::size_t open)
{
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i)
    {
        const char c = text[i];
        if (!IsAscii(c))
            return false;
        if (quote)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '<')
            return false;
        else if (c == '>')
            return text[i - 1] == '/';
    }
    return false;
}

// The elements that may hold content: every '<' that the parser could take for the start of an element
// (anything but an end tag, a declaration, a comment or other "<!" markup), counted wherever it stands.
std::size_t ContentElements(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1))
    {
        const char next = open + 1 < text.size() ? text[open + 1] : '\0';
        if (next != '/' && next != '!' && next != '?' && !IsEmptyElement(text, open))
            ++count;
    }
    return count;
}

// The text a file's bytes give the parser.
std::string ParserText(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i)
    {
        if (bytes[i] != '\r')
            text += bytes[i];
        else
        {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
    }
    return text;
}

std::string Attribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

} // namespace

std::string Refusal(const std::string& bytes)
{
    if (bytes.size() > MAX_CONFIG_BYTES)
        return "it holds more than " + std::to_string(MAX_CONFIG_BYTES) + " bytes";
    // Counted in the bytes as they are: what the parser's form changes (line ends, what follows a zero byte) can
    // only add elements to the count.
    if (ContentElements(bytes) > MAX_CONTENT_ELEMENTS)
        return "it holds more than " + std::to_string(MAX_CONTENT_ELEMENTS) + " elements that are not empty";
    return "";
}

TParse Parse(const std::string& bytes, std::map<std::string, std::string>& settings)
{
    // The parser steps over a multi-byte character by the length its first byte announces, without looking for
    // the end of the text: a character cut short by the end takes it up to three bytes past the end, where zero
    // bytes must stop it.
    std::string text = ParserText(bytes);
    text.append(PAST_END_GUARD, '\0');
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error())
        return PARSE_NOT_XML;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return PARSE_NO_ROOT_ELEMENT;
    for (const TiXmlElement* property = root->FirstChildElement(); property; property = property->NextSiblingElement())
    {
        if (property->ValueStr() != "property")
            continue;
        const std::string name = Attribute(*property, "name");
        const std::string value = Attribute(*property, "value");
        if (!name.empty() && !value.empty())
            settings[name] = value;
    }
    return PARSE_READ;
}

} // namespace Orna::Config
