// CTranslator: translates a whole Cg program to GLSL 1.20 in one pass over its tokens: struct definitions and
// typedefs, global variables and uniforms, function prototypes and definitions with their statements, and the entry
// function's connection to the pipeline.
//
// Names are renamed so that no Cg name can clash with a GLSL word: variables and members get "cg", functions "fn_",
// structs "st_", uniforms "vs_" or "fs_" (see CUniforms) and the compiler's own names "t_". Every error stops the
// translation with a CSourceError.
#pragma once

#include "CgEntryPoint.h"
#include "CgExpressions.h"
#include "CgHelpers.h"
#include "CgInitializers.h"
#include "CgIntrinsics.h"
#include "CgScopes.h"
#include "CgTokenReader.h"
#include "CgUniforms.h"

#include "CgParameter.h"

#include <OrnaCg/Cg.h>

#include <string>
#include <vector>

namespace Orna::Cg {

class CTranslator
{
public:
    CTranslator(std::vector<TToken> tokens, CGprofile profile, const std::string& entry);

    void Run();
    const std::string& Glsl() const { return m_Glsl; }
    // The uniforms in order of declaration, samplers with their texture units.
    std::vector<TParameter>& Parameters() { return m_Uniforms.Parameters(); }
    const std::vector<TAttribute>& Attributes() const { return m_EntryPoint.Attributes(); }

private:
    struct TQualifiers
    {
        bool Uniform = false;
        bool Static = false;
        bool Const = false;
        bool In = false;
        bool Out = false;
    };
    // A parameter as a function's declaration has it, before the function is known to be a prototype or not.
    struct TParsedParameter
    {
        TQualifiers Qualifiers;
        CType Type;
        TToken Name; // Text empty when the parameter has no name
        std::string Semantic;
        TExpr Default;
    };

    void Global();
    TQualifiers ParseQualifiers();
    CType ParseType();
    const TToken& DeclaredName();
    CType ArraySuffix(const CType& type, const TToken& name, bool mayOmitSize);
    std::string ParseSemantic();
    std::string StateBinding(const TToken& at, const CType& type, const std::string& path) const;

    void StructDefinition();
    void Typedef();
    TStruct ParseStructMembers();
    const TStruct* DefineStruct(const TToken& name, TStruct definition);
    void GlobalVariables(const TQualifiers& qualifiers, const CType& type, const TToken& first);
    void GlobalUniform(const TToken& name, CType type, const std::string& semantic, TVariable& variable);

    void Function(const CType& result, const TToken& name);
    std::vector<TParsedParameter> ParseParameters();
    TParsedParameter ParseParameter();
    // The function of that name and parameters, declared now or by an earlier prototype.
    TFunction& DeclareFunction(const TToken& name, const CType& result, const std::vector<TParsedParameter>& parameters,
                               bool prototype);
    void Prototype(const TFunction& function, const std::vector<TParsedParameter>& parameters);
    void Define(TFunction& function, const TToken& name, const std::string& semantic,
                const std::vector<TParsedParameter>& parameters);
    TFunction FunctionOf(const std::string& name, const CType& result,
                         const std::vector<TParsedParameter>& parameters) const;
    std::string DefineParameter(const TParsedParameter& parameter, bool entry, std::string& uniforms);
    void EntryUniform(const TParsedParameter& parameter, std::string& uniforms);
    void CheckCalls() const;
    // The functions the entry function and the initial values of globals call, directly or through others.
    std::vector<bool> ReachableFunctions() const;
    // The GLSL of the function with that Id: its prototype and definition.
    std::string& FunctionCode(int id);

    std::string Statement(int indent);
    std::string Block(int indent, bool scope);
    std::string Body(int indent);
    bool StartsDeclaration() const;
    std::string Declaration(int indent, const char* end);
    std::string If(int indent);
    std::string For(int indent);
    std::string While(int indent);
    std::string Do(int indent);
    std::string Return(int indent);
    std::string Jump(int indent);
    std::string Discard(int indent);

    CTokenReader m_Reader;
    CScopes m_Scopes;
    CHelpers m_Helpers;
    CStageRefusals m_StageRefusals;
    CIntrinsics m_Intrinsics;
    CExpressions m_Expressions;
    CInitializers m_Initializers;
    CUniforms m_Uniforms;
    CEntryPoint m_EntryPoint;
    CGprofile m_Profile;
    std::string m_Entry;
    bool m_HasEntry = false;
    TToken m_EntryName;
    CType m_Result;
    int m_Loops = 0;
    // The calls each function makes, by its Id, and those made outside functions (in initial values).
    std::vector<std::vector<CExpressions::TCall>> m_Calls;
    std::vector<CExpressions::TCall> m_OtherCalls;
    int m_EntryId = 0;
    // By function Id: what the function uses that the stage has not, and its GLSL; a function that the entry
    // function does not reach is neither refused nor written.
    std::vector<CStageRefusals> m_FunctionRefusals;
    std::vector<std::string> m_FunctionCode;
    // Structs, globals and uniforms: all that is not a function.
    std::string m_Code;
    std::string m_Prologue;
    std::string m_Glsl;
};

} // namespace Orna::Cg
