// Compile-time lists of types and the scattered hierarchy built from them.
//
// TypeList<A, TypeList<B, NullType>> names the types A and B; CScatteredHierarchy<List, TUnit> derives from
// TUnit<A> and TUnit<B>, so a class deriving from it holds one TUnit per listed type and reaches the one for
// type A as TUnit<A>, without any run-time type test. The media manager keeps its loader tables this way.
#pragma once

#include <Orna/OrnaExport.h>

namespace Orna {

// Ends a type list.
struct ORNA_EXPORT NullType
{
};

template <class THead, class TTail>
struct ORNA_EXPORT TypeList
{
    typedef THead Head;
    typedef TTail Tail;
};

template <class TList, template <class> class TUnit>
class ORNA_EXPORT CScatteredHierarchy;

template <class THead, class TTail, template <class> class TUnit>
class ORNA_EXPORT CScatteredHierarchy<TypeList<THead, TTail>, TUnit> : public TUnit<THead>,
                                                                       public CScatteredHierarchy<TTail, TUnit>
{
};

template <class THead, template <class> class TUnit>
class ORNA_EXPORT CScatteredHierarchy<TypeList<THead, NullType>, TUnit> : public TUnit<THead>
{
};

} // namespace Orna
