/*
 * Splits engine file names by text search alone; only Exists() asks the system. The constructor
 * leaves "\" as the one separator in the stored name, and Exists() converts it back through
 * NativePath.
 */
#include <Orna/OrnaFile.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace Orna {

CFile::CFile(const std::string& name) : m_Name(name)
{
    std::replace(m_Name.begin(), m_Name.end(), '/', '\\');
}

CFile::CFile(const char* name) : CFile(std::string(name))
{
}

const std::string& CFile::Fullname() const
{
    return m_Name;
}

std::string CFile::Filename() const
{
    std::string::size_type separator = m_Name.find_last_of("\\/");
    return separator == std::string::npos ? m_Name : m_Name.substr(separator + 1);
}

std::string CFile::ShortFilename() const
{
    // Starting from the bare name keeps a dot in a directory out of the search: "v1.2\readme"
    // gives "readme".
    std::string name = Filename();
    std::string::size_type dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFile::Extension() const
{
    std::string::size_type dot = m_Name.find_last_of('.');
    return dot == std::string::npos ? std::string() : m_Name.substr(dot + 1);
}

bool CFile::Exists() const
{
    const std::string path = NativePath(m_Name);
    struct stat status;
    // A name that stat cannot examine counts as missing. Directories are ruled out here because
    // access would accept a readable one.
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    // Asked of the system rather than by opening the file: media searches ask it of every file they load.
    return access(path.c_str(), R_OK) == 0;
}

std::string NativePath(const std::string& engineName)
{
    std::string path = engineName;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace Orna
