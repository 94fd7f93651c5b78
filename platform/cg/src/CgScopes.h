// CScopes: what the names of a program mean while it is compiled: variables by nested scope, functions with their
// overloads, struct types.
//
// Definitions live as long as the CScopes; the pointers it hands out stay valid until then.
#pragma once

#include "CgType.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Orna::Cg {

struct TVariable
{
    CType Type;
    std::string Glsl;
    bool Writable = true;
};

struct TFunctionParameter
{
    enum TDirection
    {
        IN,
        OUT,
        INOUT
    };

    CType Type;
    TDirection Direction = IN;
};

struct TFunction
{
    std::string Glsl;
    CType Result;
    std::vector<TFunctionParameter> Parameters;
};

class CScopes
{
public:
    CScopes();

    void Push();
    void Pop();
    // False when the innermost scope already has a variable of that name.
    bool Declare(const std::string& name, const TVariable& variable);
    const TVariable* FindVariable(const std::string& name) const;

    // A built-in type or a struct.
    bool FindType(const std::string& name, CType& type) const;
    TStruct* AddStruct(const std::string& name);
    const TStruct* FindStruct(const std::string& name) const;

    void AddFunction(const std::string& name, const TFunction& function);
    // The overloads of that name, null when there is none.
    const std::vector<TFunction>* FindFunctions(const std::string& name) const;

private:
    std::vector<std::map<std::string, TVariable>> m_Variables;
    std::deque<TStruct> m_Structs;
    std::map<std::string, const TStruct*> m_StructNames;
    std::map<std::string, std::vector<TFunction>> m_Functions;
};

} // namespace Orna::Cg
