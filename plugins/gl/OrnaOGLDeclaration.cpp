/*
 * Splits an engine declaration into one list per stream, keeping a running byte offset for each.
 */
#include "OrnaOGLDeclaration.h"

#include <Orna/OrnaRaise.h>

namespace Orna {

COGLDeclaration::COGLDeclaration(const TDeclarationElement* elements, unsigned long count)
{
    unsigned long offsets[STREAM_COUNT] = {};
    for (unsigned long i = 0; i < count; ++i)
    {
        const TDeclarationElement& element = elements[i];
        ORNA_ASSERT(element.Stream < STREAM_COUNT);
        // After a three-float position, the next element of that stream starts at 12.
        m_Elements[element.Stream].push_back({element.Usage, element.DataType, offsets[element.Stream]});
        offsets[element.Stream] += ElementSize(element.DataType);
    }
}

const std::vector<COGLDeclaration::TElement>& COGLDeclaration::GetStream(unsigned int stream) const
{
    // Static, so the returned reference outlives the call.
    static const std::vector<TElement> none;
    return stream < STREAM_COUNT ? m_Elements[stream] : none;
}

} // namespace Orna
