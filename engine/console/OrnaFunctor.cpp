/*
 * Wraps a command's function and forwards calls to it, throwing before an empty functor could be
 * dereferenced.
 */
#include <Orna/OrnaFunctor.h>

namespace Orna::Console {

CFunctor::CFunctor(IFunction* pFunction) : m_Function(pFunction)
{
}

std::string CFunctor::operator()(const std::string& Params) const
{
    if (!m_Function)
        throw CException("Tentative d'effectuer un appel \xE0 une fonction nulle via un foncteur");
    return m_Function->Execute(Params);
}

} // namespace Orna::Console
