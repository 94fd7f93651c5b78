// The scope of a mangled C++ symbol name (the Itanium C++ ABI that g++ and clang++ use on Linux), read as far as
// the export tests need: which namespaces and class the symbol belongs to, not its types or template arguments.
#pragma once

#include <string>
#include <vector>

namespace Orna::Tests {

struct TMangledName
{
    // False for a form the reader does not know; such a symbol belongs to nothing it could name.
    bool Parsed = false;
    // The symbol is the standard library's (std:: or __gnu_cxx::), such as an instance of one of its templates.
    bool InStandardLibrary = false;
    // The leading names of the symbol, outermost first, up to template arguments, a constructor or a destructor:
    // {"Orna", "CSingleton"} for Orna::CSingleton<Orna::CRoot>::ms_pInst, {"Orna", "CRoot", "Shutdown"} for
    // Orna::CRoot::Shutdown(), {"Orna", "operator<<"} for Orna::operator<<(std::ostream&, Orna::CRectangle const&),
    // a plain C name alone. Virtual tables, type descriptions, guard variables and thunks give the names of what
    // they belong to; a static variable of a function, the names of the function.
    std::vector<std::string> Scope;
    // Scope names the whole symbol: no template arguments, constructor or destructor came after its last name.
    bool Complete = false;
};

TMangledName ParseMangledName(const std::string& symbol);

} // namespace Orna::Tests
