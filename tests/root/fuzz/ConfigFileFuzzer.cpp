// libFuzzer target: any bytes as a configuration file, which the reader must refuse before parsing or parse
// without overflowing the stack, reading or writing out of bounds.
#include "internal/ConfigText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> settings;
    if (Orna::Config::Refusal(bytes).empty())
        Orna::Config::Parse(bytes, settings);
    return 0;
}
