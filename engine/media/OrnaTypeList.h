// Compile-time lists of types and the scattered hierarchy built from them.
//
// TypeList<A, TypeList<B, NullType>> names the types A and B; CScatteredHierarchy<List, TUnit> derives from
// TUnit<A> and TUnit<B>, so a class deriving from it holds one TUnit per listed type and reaches the one for
// type A as TUnit<A>, without any run-time type test. The media manager keeps its loader tables this way.
#pragma once

namespace Orna {

// Ends a type list.
struct NullType
{
};

template <class THead, class TTail>
struct TypeList
{
    typedef THead Head;
    typedef TTail Tail;
};

template <class TList, template <class> class TUnit>
class CScatteredHierarchy;

template <class THead, class TTail, template <class> class TUnit>
class CScatteredHierarchy<TypeList<THead, TTail>, TUnit> : public TUnit<THead>, public CScatteredHierarchy<TTail, TUnit>
{
};

template <class THead, template <class> class TUnit>
class CScatteredHierarchy<TypeList<THead, NullType>, TUnit> : public TUnit<THead>
{
};

} // namespace Orna
