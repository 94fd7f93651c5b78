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
    char text[COMMENT_BUFFER_SIZE];
    std::snprintf(text, sizeof(text), format, first.c_str(), second.c_str());
    TiXmlComment* comment = new TiXmlComment;
    comment->SetValue(text);
    return comment;
}

std::string Attribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

} // namespace

bool CXMLConfigFile::Load(const std::string& fileName)
{
    TiXmlDocument document;
    if (!document.LoadFile(NativePath(fileName).c_str()))
    {
        ILogger::Log("Cannot open config file \"%s\", default settings will be used !", fileName.c_str());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
    {
        ILogger::Log("Invalid config file \"%s\" file, default settings will be used !", fileName.c_str());
        return false;
    }
    for (const TiXmlElement* property = root->FirstChildElement(); property; property = property->NextSiblingElement())
    {
        if (property->ValueStr() != "property")
            continue;
        const std::string name = Attribute(*property, "name");
        const std::string value = Attribute(*property, "value");
        if (!name.empty() && !value.empty())
            m_Settings[name] = value;
    }
    return true;
}

bool CXMLConfigFile::Save(const std::string& fileName, std::map<std::string, _ConfigOption> options)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "Yes"));
    document.LinkEndChild(Comment(" Orna %s ", VersionText()));
    document.LinkEndChild(Comment(" Last save: %s %s ", LocalTimeText("%d/%m/%Y"), LocalTimeText("%H:%M:%S")));

    TiXmlElement* properties = new TiXmlElement("properties");
    for (const auto& [key, option] : options)
    {
        TiXmlElement* property = new TiXmlElement("property");
        property->SetAttribute("name", option.Name.c_str());
        property->SetAttribute("value", option.Value.c_str());
        properties->LinkEndChild(property);
    }
    document.LinkEndChild(properties);
    return document.SaveFile(NativePath(fileName).c_str());
}

std::string CXMLConfigFile::GetSetting(const std::string& name)
{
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
