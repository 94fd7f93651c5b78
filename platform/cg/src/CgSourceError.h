// CSourceError: a compile error at a place in the source: a file of the program's source map, a line and a column.
#pragma once

#include <stdexcept>
#include <string>

namespace Orna::Cg {

class CSourceError : public std::runtime_error
{
public:
    CSourceError(int file, int line, int column, const std::string& message)
        : std::runtime_error(message), m_File(file), m_Line(line), m_Column(column)
    {
    }

    int File() const { return m_File; }
    int Line() const { return m_Line; }
    int Column() const { return m_Column; }

private:
    int m_File;
    int m_Line;
    int m_Column;
};

} // namespace Orna::Cg
