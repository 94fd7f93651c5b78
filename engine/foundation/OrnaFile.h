// CFile: a file name as the engine stores it, split into its parts.
//
// Engine file names use "\" as their directory separator ("/" is turned into "\" on construction), whatever the
// platform. NativePath turns such a name into the platform's form; every call that hands a file name to the
// operating system or to a library goes through it.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CFile
{
public:
    CFile(const std::string& name = "unknown");
    CFile(const char* name);

    // The whole name, with "\" separators.
    const std::string& Fullname() const;
    // The text after the last separator ("c.tar.gz" for "a\b\c.tar.gz").
    std::string Filename() const;
    // Filename() without its last extension ("c.tar").
    std::string ShortFilename() const;
    // The text after the last "." of the whole name, directories included ("gz"); empty when there is no ".".
    std::string Extension() const;
    // Whether a file of that name can be opened for reading (a directory is not a file).
    bool Exists() const;

private:
    std::string m_Name;
};

// The platform's path for an engine file name: "Textures\wall.bmp" becomes "Textures/wall.bmp" on Linux.
ORNA_EXPORT std::string NativePath(const std::string& engineName);

} // namespace Orna
