/*
 * Resolves the names of a program during compilation. Variables sit in a stack of maps, one for
 * each open scope, searched from the innermost outwards; structs, typedefs and functions have one
 * table each, without scopes. Structs and overloads are held in deques because appending to a
 * deque leaves the existing elements where they are, which the pointers handed out depend on.
 */
#include "CgScopes.h"

namespace Orna::Cg {

// One scope is open from the start, so variables can be declared before the first Push.
CScopes::CScopes() : m_Variables(1)
{
}

void CScopes::Push()
{
    m_Variables.emplace_back();
}

// Must pair with an earlier Push. The variables of the scope are destroyed, and pointers
// FindVariable gave to them end here.
void CScopes::Pop()
{
    m_Variables.pop_back();
}

bool CScopes::Declare(const std::string& name, const TVariable& variable)
{
    // emplace leaves an existing entry alone. Only the innermost map is tried, so a name from an
    // outer scope is shadowed, not refused.
    return m_Variables.back().emplace(name, variable).second;
}

const TVariable* CScopes::FindVariable(const std::string& name) const
{
    for (auto scope = m_Variables.rbegin(); scope != m_Variables.rend(); ++scope)
    {
        auto found = scope->find(name);
        if (found != scope->end())
            return &found->second;
    }
    return nullptr;
}

bool CScopes::FindType(const std::string& name, CType& type) const
{
    if (FindBuiltinType(name, type))
        return true;
    auto typedefName = m_Typedefs.find(name);
    if (typedefName != m_Typedefs.end())
    {
        type = typedefName->second;
        return true;
    }
    const TStruct* definition = FindStruct(name);
    if (definition)
        type = CType::Struct(definition);
    return definition != nullptr;
}

TStruct* CScopes::AddStruct(const std::string& name)
{
    TStruct& definition = m_Structs.emplace_back();
    definition.Name = name;
    m_StructNames[name] = &definition;
    return &definition;
}

const TStruct* CScopes::FindStruct(const std::string& name) const
{
    auto found = m_StructNames.find(name);
    return found == m_StructNames.end() ? nullptr : found->second;
}

bool CScopes::AddTypedef(const std::string& name, const CType& type)
{
    CType existing;
    return !FindType(name, existing) && m_Typedefs.emplace(name, type).second;
}

TFunction& CScopes::DeclareFunction(const std::string& name, const TFunction& function)
{
    std::deque<TFunction>& overloads = m_Functions[name];
    for (TFunction& other : overloads)
    {
        // Only the parameter types tell overloads apart; a different result or direction still
        // finds the existing entry.
        bool same = other.Parameters.size() == function.Parameters.size();
        for (size_t i = 0; same && i < other.Parameters.size(); ++i)
            same = other.Parameters[i].Type == function.Parameters[i].Type;
        if (same)
            return other;
    }
    TFunction& added = overloads.emplace_back(function);
    // Ids run from 0 without gaps across all names, which lets Functions use them as indices.
    added.Id = m_FunctionCount++;
    return added;
}

const std::deque<TFunction>* CScopes::FindFunctions(const std::string& name) const
{
    auto found = m_Functions.find(name);
    return found == m_Functions.end() ? nullptr : &found->second;
}

std::vector<const TFunction*> CScopes::Functions() const
{
    std::vector<const TFunction*> functions(static_cast<size_t>(m_FunctionCount));
    for (const auto& overloads : m_Functions)
    {
        for (const TFunction& function : overloads.second)
            functions[static_cast<size_t>(function.Id)] = &function;
    }
    return functions;
}

} // namespace Orna::Cg
