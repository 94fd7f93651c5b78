#include "CgScopes.h"

namespace Orna::Cg {

CScopes::CScopes() : m_Variables(1)
{
}

void CScopes::Push()
{
    m_Variables.emplace_back();
}

void CScopes::Pop()
{
    m_Variables.pop_back();
}

bool CScopes::Declare(const std::string& name, const TVariable& variable)
{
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

void CScopes::AddFunction(const std::string& name, const TFunction& function)
{
    m_Functions[name].push_back(function);
}

const std::vector<TFunction>* CScopes::FindFunctions(const std::string& name) const
{
    auto found = m_Functions.find(name);
    return found == m_Functions.end() ? nullptr : &found->second;
}

} // namespace Orna::Cg
