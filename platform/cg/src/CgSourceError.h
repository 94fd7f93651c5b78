// CSourceError: a compile error at a place in the source; the compiler adds the file name to its message.
#pragma once

#include <stdexcept>
#include <string>

namespace Orna::Cg {

class CSourceError : public std::runtime_error
{
public:
    CSourceError(int line, int column, const std::string& message)
        : std::runtime_error(message), m_Line(line), m_Column(column)
    {
    }

    int Line() const { return m_Line; }
    int Column() const { return m_Column; }

private:
    int m_Line;
    int m_Column;
};

} // namespace Orna::Cg
