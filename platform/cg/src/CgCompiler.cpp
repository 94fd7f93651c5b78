/*
 * Runs the preprocessor and then the translator over one source, and turns the first error either
 * throws into a listing line.
 */
#include "CgCompiler.h"

#include "CgPreprocessor.h"
#include "CgSourceError.h"
#include "CgSourceMap.h"
#include "CgTranslator.h"

namespace Orna::Cg {

TCompiledProgram CCompiler::Compile(const std::string& file, const std::string& source, CGprofile profile,
                                    const std::string& entry, const ISourceFiles& files)
{
    // Declared outside the try block because the handler needs it to turn the error's file number
    // into a name.
    CSourceMap sources;
    try
    {
        CTranslator translator(CPreprocessor::Run(file, source, files, sources), profile, entry);
        translator.Run();
        return {translator.Glsl(), std::move(translator.Parameters()), translator.Attributes()};
    }
    catch (const CSourceError& error)
    {
        throw CCompileError(sources.Name(error.File()) + "(" + std::to_string(error.Line()) + "," +
                            std::to_string(error.Column()) + "): error: " + error.what());
    }
}

} // namespace Orna::Cg
