// The bytes of a configuration file on their way to the XML parser: checked against the bounds of a
// configuration, then parsed into name and value pairs.
//
// The parser descends one call for each element that holds another, so a text of deeply nested elements would
// overflow the stack. A configuration has one element holding content (the "properties" element) and a few
// hundred bytes; a text with more than MAX_CONTENT_ELEMENTS elements that are not empty, or more than
// MAX_CONFIG_BYTES bytes, is refused before it is parsed. The count bounds the nesting depth whatever the parser
// makes of the rest of the text, where a scanner that followed the depth could be misled by what the parser reads
// its own way (quoted values in declarations, multi-byte characters). Self-contained, for the fuzz target.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace Orna::Config {

constexpr std::size_t MAX_CONFIG_BYTES = 1 << 20;
constexpr std::size_t MAX_CONTENT_ELEMENTS = 256;

// Why the file's bytes must not be parsed ("it holds more than ..."), or the empty string.
std::string Refusal(const std::string& bytes);

enum TParse
{
    PARSE_READ,            // the properties were added
    PARSE_NOT_XML,         // the parser refused the text
    PARSE_NO_ROOT_ELEMENT, // a document without any element
};

// Parses the bytes of a file that Refusal accepts, as the parser reads a file (up to the first zero byte, every
// CR LF pair and lone CR taken as one LF), and adds the "property" children of its first element that have a
// non-empty name and value to `settings`; a later one of the same name wins. Nothing is added unless the whole
// text parses.
TParse Parse(const std::string& bytes, std::map<std::string, std::string>& settings);

} // namespace Orna::Config
