/*
 * Gathers helper texts and extension directives, adding each key once, and builds GLSL vector type
 * names.
 */
#include "CgHelpers.h"

namespace Orna::Cg {

void CHelpers::Require(const std::string& key, const std::string& text)
{
    if (m_Keys.insert(key).second)
        m_Text += text;
}

void CHelpers::Enable(const std::string& extension)
{
    // Require shares m_Keys; the '#' sets extension names apart from its keys.
    if (m_Keys.insert("#" + extension).second)
        m_Extensions += "#extension " + extension + " : enable\n";
}

std::string GlslVector(const std::string& scalar, int size)
{
    if (size == 1)
        return scalar;
    std::string prefix = scalar == "int" ? "ivec" : scalar == "bool" ? "bvec" : "vec";
    return prefix + std::to_string(size);
}

} // namespace Orna::Cg
