// CTranslator: translates a whole Cg program to GLSL 1.20 in one pass over its tokens: struct definitions, global
// variables and uniforms, functions and their statements, and the entry function's connection to the pipeline.
//
// Names are renamed so that no Cg name can clash with a GLSL word: variables and members get "cg", functions "fn_",
// structs "st_", uniforms "vs_" or "fs_" (one program's uniforms never meet the other stage's when they are linked)
// and the compiler's own names "t_". Every error stops the translation with a CSourceError.
#pragma once

#include "CgEntryPoint.h"
#include "CgExpressions.h"
#include "CgIntrinsics.h"
#include "CgScopes.h"
#include "CgTokenReader.h"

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
    std::vector<TParameter>& Parameters() { return m_Parameters; }

private:
    struct TQualifiers
    {
        bool Uniform = false;
        bool Static = false;
        bool Const = false;
        bool In = false;
        bool Out = false;
    };

    void Global();
    TQualifiers ParseQualifiers();
    CType ParseType();
    const TToken& DeclaredName();
    std::string ParseSemantic();
    void RefuseArray();

    void StructDefinition();
    void GlobalVariables(const TQualifiers& qualifiers, const CType& type, const TToken& first);
    void Function(const CType& result, const TToken& name);
    std::string Parameter(bool entry, std::string& uniforms, TFunction& function);
    std::string AddUniform(const TToken& name, const CType& type, const std::string& semantic);
    void AssignTextureUnits();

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

    CTokenReader m_Reader;
    CScopes m_Scopes;
    CIntrinsics m_Intrinsics;
    CExpressions m_Expressions;
    CEntryPoint m_EntryPoint;
    CGprofile m_Profile;
    std::string m_Entry;
    bool m_HasEntry = false;
    TToken m_EntryName;
    CType m_Result;
    int m_Loops = 0;
    std::string m_Code;
    std::string m_Prologue;
    std::string m_Glsl;
    std::vector<TParameter> m_Parameters;
};

} // namespace Orna::Cg
