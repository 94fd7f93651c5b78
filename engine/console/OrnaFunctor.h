// Console::IFunction, Console::CFunctor and Console::Bind: the functions that console commands call.
//
// A command's function receives the text typed after the command name. A function made by Bind reads its
// parameters from that text one by one, in declaration order (each value may be preceded by white space), with
// CStringReader; the text must then be used up: a missing, unconvertible or extra value, even a single trailing
// space, raises CBadConversion. The function's result is returned as text written with its stream output
// operator; a function returning nothing yields the empty text.
//
// Bind covers member functions (const or not) with any number of parameters, each of a type CStringReader reads,
// taken by value or by constant reference, and free functions with one argument fixed at binding time. The bound
// object is held by address: it must outlive every functor made from it.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaStringReader.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

namespace Orna::Console {

// A function bound to a command.
class ORNA_EXPORT IFunction
{
public:
    virtual ~IFunction() {}

    // Runs the function on the command's parameter text and returns its result as text.
    virtual std::string Execute(const std::string& Params) = 0;
};

// A command's function as a value: copies share one IFunction, which the last copy deletes.
class ORNA_EXPORT CFunctor
{
public:
    // Takes ownership of pFunction; a null one makes an empty functor.
    CFunctor(IFunction* pFunction = nullptr);

    // Raises CException (neither logged nor stamped) when the functor is empty.
    std::string operator()(const std::string& Params) const;

private:
    CSmartPtr<IFunction> m_Function;
};

// Reads one value of each type from Params, in order, then requires Params to be used up.
template <class... TParams>
std::tuple<std::decay_t<TParams>...> ReadParameters(const std::string& Params)
{
    std::tuple<std::decay_t<TParams>...> values;
    CStringReader reader(Params);
    std::apply([&reader](auto&... value) { static_cast<void>((reader >> ... >> value)); }, values);
    reader.CheckEnd();
    return values;
}

// Runs Call and writes its result, if it has one, to a text.
template <class TCall>
std::string ResultText(const TCall& Call)
{
    if constexpr (std::is_void_v<std::invoke_result_t<const TCall&>>)
    {
        Call();
        return std::string();
    }
    else
    {
        std::ostringstream text;
        text << Call();
        return text.str();
    }
}

// Calls TFunction with TBound first (the object of a member function, or the fixed argument of a free one),
// followed by the parameters TParams read from the command's text.
template <class TFunction, class TBound, class... TParams>
class CBoundFunction : public IFunction
{
public:
    CBoundFunction(TFunction Function, TBound Bound) : m_Function(Function), m_Bound(std::move(Bound)) {}

    std::string Execute(const std::string& Params) override
    {
        auto arguments = std::tuple_cat(std::tie(m_Bound), ReadParameters<TParams...>(Params));
        return ResultText([this, &arguments] { return std::apply(m_Function, arguments); });
    }

private:
    TFunction m_Function;
    TBound m_Bound;
};

// Keeps a parameter out of template argument deduction, so that an object of a derived class can be bound to a
// member function of its base.
template <class T>
struct TNonDeduced
{
    using Type = T;
};

// A command calling Method on Object with the parameters typed after the command name.
template <class TResult, class TClass, class... TParams>
CFunctor Bind(TResult (TClass::*Method)(TParams...), typename TNonDeduced<TClass>::Type& Object)
{
    return CFunctor(new CBoundFunction<decltype(Method), TClass*, TParams...>(Method, std::addressof(Object)));
}

template <class TResult, class TClass, class... TParams>
CFunctor Bind(TResult (TClass::*Method)(TParams...) const, const typename TNonDeduced<TClass>::Type& Object)
{
    return CFunctor(new CBoundFunction<decltype(Method), const TClass*, TParams...>(Method, std::addressof(Object)));
}

// A command without parameters calling Function with a copy of Argument, taken now.
template <class TResult, class TParam>
CFunctor Bind(TResult (*Function)(TParam), const std::decay_t<TParam>& Argument)
{
    return CFunctor(new CBoundFunction<decltype(Function), std::decay_t<TParam>>(Function, Argument));
}

} // namespace Orna::Console
