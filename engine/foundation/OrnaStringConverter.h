// CStringConverter: numbers and booleans to and from text.
//
// The parse functions never fail: text that is not a number gives what the C library gives (0 for text without
// leading digits) and trailing text is ignored.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CStringConverter
{
public:
    // Written by a string stream with that precision, field width, fill character and extra format flags
    // (std::ios flags; 0 adds none).
    static std::string ToString(float value, unsigned short precision = 6, unsigned short width = 0, char fill = ' ',
                                int flags = 0);
    static std::string ToString(int value, unsigned short width = 0, char fill = ' ', int flags = 0);
    // "yes"/"no" when yesNo, else "true"/"false".
    static std::string ToString(bool value, bool yesNo = false);

    static float ParseReal(const std::string& str);
    static int ParseInt(const std::string& str);
    static long ParseLong(const std::string& str);
    static unsigned long ParseUnsignedLong(const std::string& str);
    static unsigned int ParseUnsignedInt(const std::string& str);
    // True exactly for "true" and "yes".
    static bool ParseBool(const std::string& str);
};

} // namespace Orna
