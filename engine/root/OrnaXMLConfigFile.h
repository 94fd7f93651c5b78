// CXMLConfigFile: a flat list of name and value pairs stored as an XML file.
//
// The root stores the chosen render system and its options in "config.xml" with it. Save writes the declaration,
// two comments (the engine's version, the time of the save) and a "properties" element with one "property"
// element (attributes "name" and "value") per option. Load is more lenient than Save: any root element, other
// children ignored, properties without a name or value skipped.
#pragma once

#include <Orna/OrnaConfigOption.h>
#include <Orna/OrnaExport.h>

#include <map>
#include <string>

namespace Orna {

class ORNA_EXPORT CXMLConfigFile
{
public:
    CXMLConfigFile() = default;
    virtual ~CXMLConfigFile() = default;

    // Adds the file's settings (a later property of the same name wins). False, with a log entry, when the file
    // cannot be read or parsed or has no root element; then no setting is added. A file that is no regular file,
    // or exceeds the bounds of a configuration (1 MiB, 256 elements that are not empty), is refused before it is
    // parsed, with a warning.
    bool Load(const std::string& fileName);
    // Writes `options` (name and value of each, in map order), replacing the file as a whole: the document goes
    // into a temporary file beside it, which is renamed over it once every write succeeded. Uses none of this
    // object's settings. True when the file was written; on false the old file is as it was.
    bool Save(const std::string& fileName, std::map<std::string, _ConfigOption> options);

    // The stored value, or the empty string.
    std::string GetSetting(const std::string& name);
    void Clear();
    std::map<std::string, std::string>& GetSettingsMap();

private:
    std::map<std::string, std::string> m_Settings;
};

} // namespace Orna
