#include <Orna/OrnaConsole.h>
#include <Orna/OrnaException.h>
#include <Orna/OrnaRaise.h>

#include <cstddef>
#include <exception>
#include <iterator>
#include <sstream>

namespace Orna {

namespace {

const char* const NO_HELP = "No help for this command";

const char BACKSPACE = 8;

} // namespace

CConsole::CConsole() : m_Enabled(false)
{
    RegisterCommand("?", Console::Bind(&CConsole::GetCommands, *this), NO_HELP);
    RegisterCommand("help", Console::Bind(&CConsole::HelpCommand, *this), NO_HELP);
}

// The look goes first, while the commands still exist: its destructor may re-register the commands it added.
CConsole::~CConsole()
{
    m_Look = nullptr;
}

void CConsole::RegisterCommand(const std::string& Name, const Console::CFunctor& Function, const std::string& Help)
{
    m_Commands[Name] = Function;
    m_Helps[Name] = Help;
}

void CConsole::SendChar(char Character)
{
    if (!m_Enabled || !m_Look)
        return;

    switch (Character)
    {
    case BACKSPACE:
        if (!m_Current.empty())
            m_Current.pop_back();
        break;
    case '\n':
    case '\r':
        if (!m_Current.empty())
        {
            ProcessCurrent();
            m_Current.clear();
        }
        break;
    default:
        m_Current += Character;
    }
    m_Look->TextChanged(m_Current);
}

void CConsole::Enable(bool Enabled)
{
    m_Enabled = Enabled;
    if (m_Look)
        m_Look->Show(Enabled);
}

void CConsole::Update()
{
    m_Look->Update();
}

void CConsole::Draw() const
{
    m_Look->Draw();
}

void CConsole::ChangeLook(Console::ILook* NewLook)
{
    ORNA_ASSERT(NewLook != NULL);
    // Handing over the current look again must not delete it.
    if (NewLook != m_Look.Get())
        m_Look = NewLook;
}

void CConsole::ProcessCurrent()
{
    std::istringstream line(m_Current);
    std::string name;
    line >> name;

    const auto command = m_Commands.find(name);
    if (command == m_Commands.end())
    {
        m_Look->Error("Unknown command \"" + name + "\"");
        return;
    }

    // Everything after the name, the white space that separated them included.
    const std::string params{std::istreambuf_iterator<char>(line.rdbuf()), std::istreambuf_iterator<char>()};
    // A copy, so that a command replacing its own registration is not deleted while it runs.
    const Console::CFunctor function = command->second;
    RunCommand(function, params);
}

// The look is reached only after the call: the command may have replaced it.
void CConsole::RunCommand(const Console::CFunctor& Function, const std::string& Params)
{
    std::string result;
    try
    {
        result = Function(Params);
    }
    catch (const CBadConversion&)
    {
        m_Look->Error("Invalid number (or type) of parameters !");
        return;
    }
    catch (const std::exception& e)
    {
        m_Look->Error(e.what());
        return;
    }
    m_Look->CommandCalled(result);
}

std::string CConsole::GetCommands() const
{
    std::string names;
    for (const auto& command : m_Commands)
        names += command.first + ' ';
    return names;
}

std::string CConsole::HelpCommand(const std::string& Name) const
{
    const auto help = m_Helps.find(Name);
    return help != m_Helps.end() ? help->second : Name + ": Unknown command!";
}

template class CSingleton<CConsole>;

} // namespace Orna
