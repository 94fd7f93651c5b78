// CTranslator: function prototypes and definitions, their parameters, and the checks on the calls between them.
#include "CgTranslator.h"

#include "CgStateBindings.h"

namespace Orna::Cg {

namespace {

// Neither qualifier means IN, the case of a plain parameter; both mean INOUT.
TFunctionParameter::TDirection Direction(bool in, bool out)
{
    if (!out)
        return TFunctionParameter::IN;
    return in ? TFunctionParameter::INOUT : TFunctionParameter::OUT;
}

const char* DirectionText(TFunctionParameter::TDirection direction)
{
    if (direction == TFunctionParameter::OUT)
        return "out ";
    return direction == TFunctionParameter::INOUT ? "inout " : "";
}

} // namespace

// Takes over once the result type and the name are read. The token after the semantic picks the
// form: ';' makes a prototype, '{' a definition, and for anything else Expect reports the missing
// brace. The function is declared before its body is parsed, so a call of itself can be resolved
// there and is left for CheckCalls to refuse.
void CTranslator::Function(const CType& result, const TToken& name)
{
    if (result.Kind() == CType::ARRAY)
        Fail(name, "unsupported feature: functions that return arrays");
    std::vector<TParsedParameter> parameters = ParseParameters();
    std::string semantic = ParseSemantic();
    bool prototype = m_Reader.Peek().Is(";");
    if (!prototype && !m_Reader.Peek().Is("{"))
        m_Reader.Expect("{");
    TFunction& function = DeclareFunction(name, result, parameters, prototype);
    if (prototype)
        Prototype(function, parameters);
    else
        Define(function, name, semantic, parameters);
}

std::vector<CTranslator::TParsedParameter> CTranslator::ParseParameters()
{
    std::vector<TParsedParameter> parameters;
    m_Reader.Expect("(");
    // (void) is an empty list. Looking one token further leaves a void followed by anything else
    // to ParseParameter.
    if (m_Reader.Peek().Is("void") && m_Reader.Peek(1).Is(")"))
        m_Reader.Next();
    if (!m_Reader.Peek().Is(")"))
    {
        do
            parameters.push_back(ParseParameter());
        while (m_Reader.Accept(","));
    }
    m_Reader.Expect(")");
    return parameters;
}

// Adds the function or finds its matching earlier declaration, then merges the new one into it.
// Prototypes may repeat, but result type and directions must agree, and a second body is refused.
TFunction& CTranslator::DeclareFunction(const TToken& name, const CType& result,
                                        const std::vector<TParsedParameter>& parameters, bool prototype)
{
    TFunction declaration = FunctionOf(name.Text, result, parameters);
    TFunction& function = m_Scopes.DeclareFunction(name.Text, declaration);
    if (function.Result != result || (!prototype && function.Defined))
        Fail(name, "redefinition of '" + name.Text + "'");
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (function.Parameters[i].Direction != declaration.Parameters[i].Direction)
            Fail(parameters[i].Name, "redefinition of '" + name.Text + "' with another 'in', 'out' or 'inout'");
        // A default given here replaces an earlier one; a parameter without one keeps what an
        // earlier prototype gave it.
        if (declaration.Parameters[i].HasDefault())
            function.Parameters[i].Default = declaration.Parameters[i].Default;
    }
    return function;
}

// Writes the GLSL prototype into the code kept under the function's Id, to which Define later
// appends the body. An unnamed parameter gives its type alone, a named one gets the cg prefix:
// 'out float d' becomes 'out float cgd'.
void CTranslator::Prototype(const TFunction& function, const std::vector<TParsedParameter>& parameters)
{
    std::string signature;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const TParsedParameter& parameter = parameters[i];
        std::string glsl = parameter.Name.Text.empty() ? parameter.Type.GlslName()
                                                       : parameter.Type.GlslDeclaration("cg" + parameter.Name.Text);
        signature += (i ? ", " : "") + std::string(DirectionText(function.Parameters[i].Direction)) + glsl;
    }
    FunctionCode(function.Id) += function.Result.GlslName() + " " + function.Glsl + "(" + signature + ");\n";
    m_Reader.Expect(";");
}

// Parses the body in a scope that already holds the parameters, and files its calls and its
// refusal under the function's Id; CheckCalls and ReachableFunctions read the calls from there.
// For the entry it also hands parameters, result and semantic to m_EntryPoint.
void CTranslator::Define(TFunction& function, const TToken& name, const std::string& semantic,
                         const std::vector<TParsedParameter>& parameters)
{
    bool entry = name.Text == m_Entry;
    // DeclareFunction has already refused a second body with the same parameters; this refuses an
    // overload of the entry's name with different ones.
    if (entry && m_HasEntry)
        Fail(name, "redefinition of '" + name.Text + "'");
    function.Defined = true;
    std::string uniforms;
    std::string signature;
    m_Scopes.Push();
    for (const TParsedParameter& parameter : parameters)
        signature += (signature.empty() ? "" : ", ") + DefineParameter(parameter, entry, uniforms);
    // Calls parsed up to here lie outside this body, for example in default values. They must be
    // taken out before Block runs, or the TakeCalls after it would count them as calls of this
    // function.
    std::vector<CExpressions::TCall> outside = m_Expressions.TakeCalls();
    m_OtherCalls.insert(m_OtherCalls.end(), outside.begin(), outside.end());
    m_Result = function.Result;
    std::string body = Block(0, false);
    // Function Ids index both this list and the refusals. Taking the maximum keeps them from
    // shrinking when a function with a lower Id, declared earlier by a prototype, is defined
    // later.
    m_Calls.resize(std::max(m_Calls.size(), static_cast<size_t>(function.Id + 1)));
    m_Calls[static_cast<size_t>(function.Id)] = m_Expressions.TakeCalls();
    m_FunctionRefusals.resize(std::max(m_FunctionRefusals.size(), static_cast<size_t>(function.Id + 1)));
    TToken at;
    std::string message;
    // A refusal met in the body is stored with the function instead of stopping the compile here.
    if (m_StageRefusals.Take(at, message))
        m_FunctionRefusals[static_cast<size_t>(function.Id)].Refuse(at, message);
    m_Scopes.Pop();
    FunctionCode(function.Id) +=
        uniforms + function.Result.GlslName() + " " + function.Glsl + "(" + signature + ")\n" + body;
    if (entry)
    {
        m_EntryId = function.Id;
        m_EntryPoint.SetResult(name, function.Result, semantic);
        m_HasEntry = true;
        m_EntryName = name;
    }
}

CTranslator::TParsedParameter CTranslator::ParseParameter()
{
    TParsedParameter parameter;
    parameter.Qualifiers = ParseQualifiers();
    parameter.Type = ParseType();
    const TToken& after = m_Reader.Peek();
    // An unnamed parameter borrows the position of the token after it, so that errors have a place
    // to point at. Its empty Text marks it: Prototype accepts that, DefineParameter does not.
    parameter.Name = after.Kind == TToken::IDENTIFIER ? DeclaredName() : after;
    if (after.Kind != TToken::IDENTIFIER)
        parameter.Name.Text.clear();
    parameter.Type = ArraySuffix(parameter.Type, parameter.Name, false);
    parameter.Semantic = ParseSemantic();
    if (m_Reader.Peek().Is("="))
    {
        const TToken& assign = m_Reader.Next();
        if (parameter.Type.IsAggregate())
            Fail(assign, "unsupported feature: default values of arrays and structs");
        parameter.Default = m_Initializers.Parse(parameter.Type, assign);
        if (!parameter.Default.IsConstant())
            Fail(assign, "type mismatch: a default value must be a constant");
        // Calls that leave the parameter out repeat the value, so it is written as short as it can be.
        parameter.Default.Text = ConstantText(parameter.Type, parameter.Default.Constant);
        // The text has just been replaced, so the depth found while parsing no longer describes
        // it.
        parameter.Default.Depth = 1;
        if (parameter.Qualifiers.Out)
            Fail(assign, "type mismatch: an 'out' parameter has no default value");
    }
    return parameter;
}

// Builds a declaration from the parsed parts without registering it. Parameter names are left out,
// so declarations that differ only in them look alike. With the fn_ prefix a Cg function called
// main does not take the name of GLSL's own main.
TFunction CTranslator::FunctionOf(const std::string& name, const CType& result,
                                  const std::vector<TParsedParameter>& parameters) const
{
    TFunction function;
    function.Name = name;
    function.Glsl = "fn_" + name;
    function.Result = result;
    for (const TParsedParameter& parameter : parameters)
    {
        TFunctionParameter declared;
        declared.Type = parameter.Type;
        declared.Direction = Direction(parameter.Qualifiers.In, parameter.Qualifiers.Out);
        declared.Default = parameter.Default;
        function.Parameters.push_back(declared);
    }
    return function;
}

// Returns the parameter's text for the signature and declares it in the scope Define has pushed.
// For the entry it also registers the parameter as a uniform or a varying.
std::string CTranslator::DefineParameter(const TParsedParameter& parameter, bool entry, std::string& uniforms)
{
    const TToken& name = parameter.Name;
    const CType& type = parameter.Type;
    TFunctionParameter::TDirection direction = Direction(parameter.Qualifiers.In, parameter.Qualifiers.Out);
    if (name.Text.empty())
        Fail(name, "syntax error: expected an identifier before " + Describe(name));
    if (type.Kind() == CType::VOID || (type.HoldsSampler() && direction != TFunctionParameter::IN))
        Fail(name, std::string("type mismatch: a parameter cannot be '") + (parameter.Qualifiers.Out ? "out " : "") +
                       type.CgName() + "'");
    // A plain 'in' parameter is writable, since the function works on its own copy.
    bool writable = !type.HoldsSampler() && !parameter.Qualifiers.Const;
    if (!m_Scopes.Declare(name.Text, {type, "cg" + name.Text, writable, {}}))
        Fail(name, "redefinition of '" + name.Text + "'");
    // A sampler parameter of the entry counts as a uniform even without the keyword.
    if (entry && (parameter.Qualifiers.Uniform || type.IsSampler()))
        EntryUniform(parameter, uniforms);
    else if (entry)
    {
        if (parameter.Default.IsConstant())
            Fail(name, "unsupported feature: default values of varying parameters");
        // The two flags are true and false for in, false and true for out, and both true for
        // inout.
        m_EntryPoint.AddVarying(name, type, direction != TFunctionParameter::OUT, parameter.Qualifiers.Out,
                                parameter.Semantic);
    }
    return DirectionText(direction) + type.GlslDeclaration("cg" + name.Text);
}

// Each entry parameter leads to one AddUniform or AddVarying call, in the order of the signature.
// A semantic naming a state passes on the state's binding and declares no uniform here; otherwise
// a uniform is added, with the constant default as its initial value unless it is a sampler.
void CTranslator::EntryUniform(const TParsedParameter& parameter, std::string& uniforms)
{
    const TToken& name = parameter.Name;
    if (IsStatePath(parameter.Semantic))
    {
        if (parameter.Default.IsConstant())
            Fail(name, "type mismatch: a uniform bound to a state has no default value");
        return m_EntryPoint.AddUniform(StateBinding(name, parameter.Type, parameter.Semantic));
    }
    const TExpr& initial = parameter.Default;
    int unit = TextureUnit(name, parameter.Type, parameter.Semantic);
    std::string glsl =
        m_Uniforms.Add(name, name.Text, parameter.Type, unit,
                       initial.IsConstant() && !parameter.Type.IsSampler() ? &initial.Constant : nullptr);
    // Define puts this text in front of the function, so the declaration stays at global level.
    uniforms += UniformDeclaration(glsl, parameter.Type);
    m_EntryPoint.AddUniform(glsl);
}

// Marks by Id what can be called from the entry or from code outside function bodies. Define must
// have set m_EntryId before.
std::vector<bool> CTranslator::ReachableFunctions() const
{
    std::vector<bool> reachable(m_Scopes.Functions().size(), false);
    std::vector<size_t> open = {static_cast<size_t>(m_EntryId)};
    for (const CExpressions::TCall& call : m_OtherCalls)
        open.push_back(static_cast<size_t>(call.Function));
    while (!open.empty())
    {
        size_t function = open.back();
        open.pop_back();
        // A function can be pushed once per call of it; skipping the repeats also ends the walk on
        // cycles.
        if (reachable[function])
            continue;
        reachable[function] = true;
        // m_Calls reaches only up to the highest Id with a body, so a function merely declared may
        // lie beyond its end.
        if (function >= m_Calls.size())
            continue;
        for (const CExpressions::TCall& call : m_Calls[function])
            open.push_back(static_cast<size_t>(call.Function));
    }
    return reachable;
}

// Needs the whole program parsed, because a prototype may be called before its definition comes.
// It covers functions the entry does not reach as well, and looks for undefined callees before it
// looks for recursion.
void CTranslator::CheckCalls() const
{
    std::vector<const TFunction*> functions = m_Scopes.Functions();
    auto fail = [&](const CExpressions::TCall& call, const std::string& message) {
        TToken at;
        at.File = call.File;
        at.Line = call.Line;
        at.Column = call.Column;
        Fail(at, message);
    };
    auto check = [&](const std::vector<CExpressions::TCall>& calls) {
        for (const CExpressions::TCall& call : calls)
        {
            const TFunction& callee = *functions[static_cast<size_t>(call.Function)];
            if (!callee.Defined)
                fail(call, "the function '" + callee.Name + "' is declared but never defined");
        }
    };
    check(m_OtherCalls);
    for (const std::vector<CExpressions::TCall>& calls : m_Calls)
        check(calls);
    // A depth-first walk without recursion, so that a long chain of calls cannot exhaust the stack.
    enum TState
    {
        // OPEN functions are on the current chain of calls; DONE ones have had all their calls
        // followed.
        UNSEEN,
        OPEN,
        DONE
    };
    std::vector<TState> states(functions.size(), UNSEEN);
    for (size_t root = 0; root < functions.size(); ++root)
    {
        if (states[root] != UNSEEN)
            continue;
        // Each entry pairs a function with the index of its next call to follow, which is where
        // the walk resumes when a callee is done.
        std::vector<std::pair<size_t, size_t>> stack = {{root, 0}};
        states[root] = OPEN;
        while (!stack.empty())
        {
            // Both names refer into the stack, and the push_back below may move its elements. So
            // next is advanced before that, and neither name is used after it in the same round.
            auto& [function, next] = stack.back();
            const std::vector<CExpressions::TCall>* calls = function < m_Calls.size() ? &m_Calls[function] : nullptr;
            if (!calls || next >= calls->size())
            {
                states[function] = DONE;
                stack.pop_back();
                continue;
            }
            const CExpressions::TCall& call = (*calls)[next++];
            auto callee = static_cast<size_t>(call.Function);
            // If a calls b and b calls a, both are OPEN when b's call is read, so the error points
            // at that call. A DONE callee is no cycle: two functions may share a helper.
            if (states[callee] == OPEN)
                fail(call, "unsupported feature: recursive call of '" + functions[callee]->Name + "'");
            if (states[callee] == UNSEEN)
            {
                states[callee] = OPEN;
                stack.push_back({callee, 0});
            }
        }
    }
}

} // namespace Orna::Cg
