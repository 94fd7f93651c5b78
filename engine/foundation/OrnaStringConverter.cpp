/*
 * Formats numbers through a fresh string stream per call, so no format state carries over. Numbers
 * are parsed with the C library's conversions, which skip leading white space and stop at the
 * first character that does not fit.
 */
#include <Orna/OrnaStringConverter.h>

#include <cstdlib>
#include <sstream>

namespace Orna {

std::string CStringConverter::ToString(float value, unsigned short precision, unsigned short width, char fill,
                                       int flags)
{
    std::ostringstream stream;
    stream.precision(precision);
    stream.width(width);
    stream.fill(fill);
    stream.setf(static_cast<std::ios::fmtflags>(flags));
    stream << value;
    return stream.str();
}

std::string CStringConverter::ToString(int value, unsigned short width, char fill, int flags)
{
    std::ostringstream stream;
    // The width is a minimum, padded on the left by default: 7 with width 3 and fill '0' gives
    // "007", while 1234 stays whole.
    stream.width(width);
    stream.fill(fill);
    stream.setf(static_cast<std::ios::fmtflags>(flags));
    stream << value;
    return stream.str();
}

std::string CStringConverter::ToString(bool value, bool yesNo)
{
    if (yesNo)
        return value ? "yes" : "no";
    return value ? "true" : "false";
}

float CStringConverter::ParseReal(const std::string& str)
{
    return static_cast<float>(std::atof(str.c_str()));
}

int CStringConverter::ParseInt(const std::string& str)
{
    return std::atoi(str.c_str());
}

long CStringConverter::ParseLong(const std::string& str)
{
    return std::strtol(str.c_str(), nullptr, 10);
}

unsigned long CStringConverter::ParseUnsignedLong(const std::string& str)
{
    return std::strtoul(str.c_str(), nullptr, 10);
}

unsigned int CStringConverter::ParseUnsignedInt(const std::string& str)
{
    // Where unsigned long is 64 bits and unsigned int 32, the cast keeps the low half, so
    // "4294967296" gives 0.
    return static_cast<unsigned int>(ParseUnsignedLong(str));
}

bool CStringConverter::ParseBool(const std::string& str)
{
    return str == "true" || str == "yes";
}

} // namespace Orna
