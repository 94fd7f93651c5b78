// CConsole: the engine's in-program command line.
//
// The render window hands it every typed character (SendChar) and switches it on and off (Enable). The console
// keeps the line being typed; when the line is submitted it splits off the command name, calls the function
// registered under that name with the rest of the line, and reports the result or the error to its look.
// Everything visible belongs to the look (Console::ILook), which the console owns. Commands are bound to
// functions with Console::Bind (OrnaFunctor.h); "?" lists the command names and "help <name>" shows a help text.
//
// A singleton: the root creates it while it is being built and destroys it first when it shuts down.
#pragma once

#include <Orna/OrnaConsoleLook.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaFunctor.h>
#include <Orna/OrnaSingleton.h>
#include <Orna/OrnaSmartPtr.h>

#include <map>
#include <string>

namespace Orna {

class ORNA_EXPORT CConsole : public CSingleton<CConsole>
{
    friend class CSingleton<CConsole>;

public:
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Registers Function and Help under Name (exact, case-sensitive), replacing both for a name already
    // registered. A command may replace its own registration while it runs: it still runs to its end.
    void RegisterCommand(const std::string& Name, const Console::CFunctor& Function, const std::string& Help);

    // One typed character. Backspace (8) removes the last character, line feed or carriage return submits a
    // line that is not empty, any other byte is appended; the look then learns the new line. Ignored entirely
    // while the console is disabled or has no look.
    void SendChar(char Character);

    // Tells the look, if there is one, to show or hide the console. The typed line survives disabling.
    void Enable(bool Enabled);

    // Both require a look: without one they raise the smart pointer's assertion.
    void Update();
    void Draw() const;

    // Takes ownership of NewLook, which must not be null, and deletes the previous look. The new look is not
    // told whether the console is enabled.
    void ChangeLook(Console::ILook* NewLook);

private:
    CConsole();
    ~CConsole();

    void ProcessCurrent();
    void RunCommand(const Console::CFunctor& Function, const std::string& Params);

    // The built-in commands "?" and "help".
    std::string GetCommands() const;
    std::string HelpCommand(const std::string& Name) const;

    std::map<std::string, Console::CFunctor> m_Commands;
    std::map<std::string, std::string> m_Helps;
    std::string m_Current;
    CSmartPtr<Console::ILook> m_Look;
    bool m_Enabled;
};

extern template class CSingleton<CConsole>;

} // namespace Orna
