// CScopes: what the names of a program mean while it is compiled: variables by nested scope, functions with their
// overloads, struct types and typedef names.
//
// Definitions live as long as the CScopes; the pointers it hands out stay valid until then.
#pragma once

#include "CgExpression.h"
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
    // The values of a const variable whose initial value is a compile-time constant; empty otherwise.
    std::vector<double> Constant;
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
    // The constant a call that leaves the parameter out passes; an empty text when it has none.
    TExpr Default;

    bool HasDefault() const { return !Default.Text.empty(); }
};

struct TFunction
{
    std::string Name;
    std::string Glsl;
    CType Result;
    std::vector<TFunctionParameter> Parameters;
    // Numbers the functions in order of their first declaration.
    int Id = 0;
    // False while only a prototype has been seen.
    bool Defined = false;
    int Line = 0;
    int Column = 0;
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

    // A built-in type, a struct or a typedef name.
    bool FindType(const std::string& name, CType& type) const;
    TStruct* AddStruct(const std::string& name);
    const TStruct* FindStruct(const std::string& name) const;
    // False when the name is a type already.
    bool AddTypedef(const std::string& name, const CType& type);

    // The function of that name and parameter types, added with the next Id when it is not there yet.
    TFunction& DeclareFunction(const std::string& name, const TFunction& function);
    // The overloads of that name, null when there is none.
    const std::deque<TFunction>* FindFunctions(const std::string& name) const;
    // Every function, by Id.
    std::vector<const TFunction*> Functions() const;

private:
    std::vector<std::map<std::string, TVariable>> m_Variables;
    std::deque<TStruct> m_Structs;
    std::map<std::string, const TStruct*> m_StructNames;
    std::map<std::string, CType> m_Typedefs;
    std::map<std::string, std::deque<TFunction>> m_Functions;
    int m_FunctionCount = 0;
};

} // namespace Orna::Cg
