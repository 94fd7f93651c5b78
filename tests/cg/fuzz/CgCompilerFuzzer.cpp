// libFuzzer target: any bytes as a Cg program and the files it includes (CgFuzzInput.h), compiled for both
// profiles. The compiler must give GLSL text or one listing line "file(line,column): error: message", never crash,
// hang, read out of bounds or throw anything else.
#include "CgFuzzInput.h"

#include "CgCompiler.h"

#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

class CMemoryFiles : public Orna::Cg::ISourceFiles
{
public:
    explicit CMemoryFiles(const std::vector<std::string>& files)
    {
        for (size_t i = 0; i < files.size(); ++i)
            m_Files[Orna::Fuzz::CgFuzzFileName(i)] = files[i];
    }

    bool Read(const std::string& path, std::string& source) const override
    {
        auto found = m_Files.find(path);
        if (found == m_Files.end())
            return false;
        source = found->second.substr(0, Orna::Cg::MAX_SOURCE_SIZE + 1);
        return true;
    }

    const std::string& Program() const { return m_Files.at(Orna::Fuzz::CG_FUZZ_PROGRAM); }

private:
    std::map<std::string, std::string> m_Files;
};

bool IsDigits(const std::string& text, size_t first, size_t last)
{
    if (first >= last)
        return false;
    for (size_t i = first; i < last; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// "file(line,column): error: message" on one line, the message not empty.
bool IsListingLine(const std::string& listing)
{
    const std::string marker = "): error: ";
    size_t end = listing.find(marker);
    if (end == std::string::npos || end + marker.size() >= listing.size() || listing.find('\n') != std::string::npos)
        return false;
    size_t comma = listing.rfind(',', end);
    size_t open = comma == std::string::npos ? std::string::npos : listing.rfind('(', comma);
    return open != std::string::npos && open > 0 && IsDigits(listing, open + 1, comma) &&
           IsDigits(listing, comma + 1, end);
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CMemoryFiles files(Orna::Fuzz::SplitCgFuzzInput(std::string(reinterpret_cast<const char*>(data), size)));
    for (CGprofile profile : {CG_PROFILE_GLSLV, CG_PROFILE_GLSLF})
    {
        try
        {
            Orna::Cg::TCompiledProgram compiled =
                Orna::Cg::CCompiler::Compile(Orna::Fuzz::CG_FUZZ_PROGRAM, files.Program(), profile, "main", files);
            Check(compiled.Glsl.compare(0, 13, "#version 120\n") == 0);
        }
        catch (const Orna::Cg::CCompileError& error)
        {
            Check(IsListingLine(error.what()));
        }
    }
    return 0;
}
