#include "CgCompiler.h"

#include "CgSourceError.h"
#include "CgTranslator.h"

namespace Orna::Cg {

TCompiledProgram CCompiler::Compile(const std::string& file, const std::string& source, CGprofile profile,
                                    const std::string& entry)
{
    try
    {
        if (source.size() > MAX_SOURCE_SIZE)
            throw CSourceError(1, 1, "the source is larger than " + std::to_string(MAX_SOURCE_SIZE) + " bytes");
        CTranslator translator(CLexer::Tokenize(source), profile, entry);
        translator.Run();
        return {translator.Glsl(), std::move(translator.Parameters()), translator.Attributes()};
    }
    catch (const CSourceError& error)
    {
        throw CCompileError(file + "(" + std::to_string(error.Line()) + "," + std::to_string(error.Column()) +
                            "): error: " + error.what());
    }
}

} // namespace Orna::Cg
