#include "CgPreprocessor.h"

#include "CgSourceError.h"

namespace Orna::Cg {

std::vector<TToken> CPreprocessor::Run(const std::string& file, const std::string& source, const ISourceFiles&,
                                       CSourceMap& sources)
{
    int index = sources.Add(file);
    if (source.size() > MAX_SOURCE_SIZE)
        throw CSourceError(index, 1, 1, "the source is larger than " + std::to_string(MAX_SOURCE_SIZE) + " bytes");
    std::vector<TToken> tokens = CLexer::Tokenize(source, index);
    for (const TToken& token : tokens)
    {
        if (token.StartsLine && token.Is("#"))
            throw CSourceError(index, token.Line, token.Column, "unsupported feature: preprocessor directives");
        if (token.Kind == TToken::STRING || token.Kind == TToken::OTHER || token.Kind == TToken::INVALID)
            throw CSourceError(index, token.Line, token.Column, Refusal(token));
    }
    return tokens;
}

} // namespace Orna::Cg
