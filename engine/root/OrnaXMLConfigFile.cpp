/*
 * Reads name and value pairs from an XML file into a map and writes a map of options out in the
 * same form. Loading goes through a bounded read, a refusal check and the parse, so the parser
 * sees only bytes that passed the check. Loaded pairs stay in the object until they are cleared,
 * so successive loads merge. Saving builds the whole document in memory from the caller's options
 * and hands the finished text to ReplaceFile.
 */
#include "internal/ConfigText.h"
#include "internal/WholeFiles.h"

#include <Orna/OrnaFile.h>
#include <Orna/OrnaLocalTime.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaStringUtil.h>
#include <Orna/OrnaVersion.h>
#include <Orna/OrnaXMLConfigFile.h>

#include <tinyxml.h>

#include <cstdio>

namespace Orna {

namespace {

constexpr std::size_t COMMENT_BUFFER_SIZE = 128;

TiXmlComment* Comment(const char* format, const std::string& first, const std::string& second = "")
{
    // Longer text is cut to 127 characters plus the terminating zero. A format with a single %s
    // ignores `second`.
    char text[COMMENT_BUFFER_SIZE];
    std::snprintf(text, sizeof(text), format, first.c_str(), second.c_str());
    TiXmlComment* comment = new TiXmlComment;
    comment->SetValue(text);
    return comment;
}

// The configuration's bytes. False when the file cannot be opened or read, or is refused; `refusal` then says
// why it was refused, and stays empty for a file that is missing or unreadable.
bool ReadConfigFile(const std::string& path, std::string& bytes, std::string& refusal)
{
    switch (ReadRegularFile(path, Config::MAX_CONFIG_BYTES, bytes))
    {
    case FILE_NOT_OPENED:
        return false;
    case FILE_NOT_REGULAR:
        refusal = "it is not a regular file";
        return false;
    case FILE_READ:
        break;
    }
    refusal = Config::Refusal(bytes);
    return refusal.empty();
}

} // namespace

bool CXMLConfigFile::Load(const std::string& fileName)
{
    std::string bytes;
    std::string refusal;
    const bool read = ReadConfigFile(NativePath(fileName), bytes, refusal);
    if (!refusal.empty())
        ILogger::Log("WARNING - Config file \"%s\" is refused: %s", fileName.c_str(), refusal.c_str());
    // A failed or refused read counts as PARSE_NOT_XML without any parsing, so a refused file logs
    // its warning and then the general message below.
    switch (read ? Config::Parse(bytes, m_Settings) : Config::PARSE_NOT_XML)
    {
    case Config::PARSE_READ:
        return true;
    case Config::PARSE_NO_ROOT_ELEMENT:
        ILogger::Log("Invalid config file \"%s\" file, default settings will be used !", fileName.c_str());
        return false;
    case Config::PARSE_NOT_XML:
        break;
    }
    ILogger::Log("Cannot open config file \"%s\", default settings will be used !", fileName.c_str());
    return false;
}

bool CXMLConfigFile::Save(const std::string& fileName, std::map<std::string, _ConfigOption> options)
{
    TiXmlDocument document;
    // LinkEndChild takes ownership of the node, so the nodes allocated here are freed with the
    // document.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "Yes"));
    document.LinkEndChild(Comment(" Orna %s ", VersionText()));
    document.LinkEndChild(Comment(" Last save: %s %s ", LocalTimeText("%d/%m/%Y"), LocalTimeText("%H:%M:%S")));

    TiXmlElement* properties = new TiXmlElement("properties");
    for (const auto& [key, option] : options)
    {
        TiXmlElement* property = new TiXmlElement("property");
        // The name written comes from the option; the map key only decides the order.
        property->SetAttribute("name", option.Name.c_str());
        property->SetAttribute("value", option.Value.c_str());
        properties->LinkEndChild(property);
    }
    document.LinkEndChild(properties);

    TiXmlPrinter printer;
    document.Accept(&printer);
    return ReplaceFile(NativePath(fileName), printer.Str());
}

std::string CXMLConfigFile::GetSetting(const std::string& name)
{
    // Unlike operator[], find adds no empty entry for an unknown name.
    auto found = m_Settings.find(name);
    return found == m_Settings.end() ? CStringUtil::BLANK : found->second;
}

void CXMLConfigFile::Clear()
{
    m_Settings.clear();
}

std::map<std::string, std::string>& CXMLConfigFile::GetSettingsMap()
{
    return m_Settings;
}

} // namespace Orna
