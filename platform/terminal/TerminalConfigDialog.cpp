/*
 * Configures the engine by questions and answers on two streams. Show offers the saved
 * configuration, lets the user choose a render system, edits its options in a loop and saves at
 * the end; quitting or the end of the input at one of these steps makes it return false without
 * saving. When not interactive it asks nothing and takes the saved configuration or else the first
 * render system. The questions go through Ask, and numbered answers through Choice.
 */
#include "TerminalConfigDialog.h"

#include <Orna/OrnaFile.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRoot.h>
#include <Orna/OrnaStringConverter.h>
#include <Orna/OrnaStringUtil.h>

namespace Orna {

namespace {

const char* const CONFIG_FILE = "config.xml";

bool IsCancel(const std::string& answer)
{
    return answer == "q" || answer == "Q";
}

// The number 1..count the answer names, or 0.
std::size_t Choice(const std::string& answer, std::size_t count)
{
    // Signs, spaces and letters are refused, and nine digits at most keep the number within 32
    // bits. With a count of 3, "2" gives 2, while "0", "4" and "-1" give 0.
    if (answer.empty() || answer.find_first_not_of("0123456789") != std::string::npos || answer.size() > 9)
        return 0;
    const std::size_t number = CStringConverter::ParseUnsignedLong(answer);
    return number >= 1 && number <= count ? number : 0;
}

// The render systems the root lists; a plug-in may have registered a null one, which is no choice.
std::vector<IRenderSystem*> RegisteredRenderSystems()
{
    std::vector<IRenderSystem*> registered;
    for (IRenderSystem* renderSystem : *CRoot::Instance().GetAvailableRenderers())
    {
        if (renderSystem)
            registered.push_back(renderSystem);
    }
    return registered;
}

std::string Join(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values)
        text += (text.empty() ? "" : ", ") + value;
    return text;
}

} // namespace

CTerminalConfigDialog::CTerminalConfigDialog(std::istream& in, std::ostream& out, bool interactive)
    : m_In(in), m_Out(out), m_Interactive(interactive)
{
}

bool CTerminalConfigDialog::Show()
{
    if (!m_Interactive)
        return ShowNonInteractive();

    // Checked before any question, because ChooseRenderSystem needs at least one entry in its
    // list.
    if (RegisteredRenderSystems().empty())
    {
        m_Out << "Orna: no render system is registered, there is nothing to configure.\n";
        return false;
    }
    m_Out << "\nOrna configuration\n";
    // True means go on, whether or not something was restored: the remaining questions still
    // follow, with a restored configuration as their starting point.
    if (!OfferSavedConfiguration())
        return false;
    IRenderSystem* renderSystem = ChooseRenderSystem();
    if (!renderSystem)
        return false;
    // Takes effect before the options are edited, so quitting there leaves this render system set
    // but not saved.
    CRoot::Instance().SetRenderSystem(renderSystem);
    if (!EditOptions(*renderSystem))
        return false;
    CRoot::Instance().SaveConfig();
    return true;
}

bool CTerminalConfigDialog::ShowNonInteractive()
{
    CRoot& root = CRoot::Instance();
    // A file that cannot be restored is no failure: the first registered render system is used
    // instead.
    if (CFile(CONFIG_FILE).Exists() && root.RestoreConfig())
    {
        m_Out << "Orna: configuration restored from " << CONFIG_FILE << "\n";
        return true;
    }
    const std::vector<IRenderSystem*> renderSystems = RegisteredRenderSystems();
    if (renderSystems.empty())
    {
        m_Out << "Orna: no render system is registered, there is nothing to configure.\n";
        return false;
    }
    // This choice is not saved, so the next run decides anew.
    root.SetRenderSystem(renderSystems.front());
    m_Out << "Orna: using the " << renderSystems.front()->GetName() << " render system with its current options\n";
    return true;
}

bool CTerminalConfigDialog::OfferSavedConfiguration()
{
    if (!CFile(CONFIG_FILE).Exists())
        return true;
    std::string answer;
    while (
        Ask("A saved configuration exists (" + std::string(CONFIG_FILE) + "). Restore it? [Y/n, q to quit] ", answer))
    {
        if (IsCancel(answer))
            return false;
        // Enter counts as yes. After a failed restore the dialog goes on too, so the user can
        // choose by hand.
        if (answer.empty() || answer == "y" || answer == "Y")
        {
            if (!CRoot::Instance().RestoreConfig())
                m_Out << CONFIG_FILE << " names no render system that is available here.\n";
            return true;
        }
        if (answer == "n" || answer == "N")
            return true;
    }
    // Reached when the input ends; an answer that is none of the choices repeats the question.
    return false;
}

IRenderSystem* CTerminalConfigDialog::ChooseRenderSystem()
{
    const std::vector<IRenderSystem*> renderSystems = RegisteredRenderSystems();
    // After a restore this is the restored render system, which Enter then keeps. If it is not in
    // the list, Enter takes number 1.
    IRenderSystem* active = CRoot::Instance().GetRenderSystem();
    // A single render system needs no question.
    if (renderSystems.size() == 1)
        return renderSystems.front();

    std::size_t preferred = 1;
    m_Out << "Render systems:\n";
    for (std::size_t i = 0; i < renderSystems.size(); ++i)
    {
        m_Out << "  " << i + 1 << ") " << renderSystems[i]->GetName() << "\n";
        if (renderSystems[i] == active)
            preferred = i + 1;
    }
    std::string answer;
    while (Ask("Render system [1-" + std::to_string(renderSystems.size()) + ", Enter for " + std::to_string(preferred) +
                   ", q to quit] ",
               answer))
    {
        if (IsCancel(answer))
            return nullptr;
        if (answer.empty())
            return renderSystems[preferred - 1];
        if (std::size_t number = Choice(answer, renderSystems.size()))
            return renderSystems[number - 1];
        m_Out << "Not a choice: " << answer << "\n";
    }
    return nullptr;
}

bool CTerminalConfigDialog::EditOptions(IRenderSystem& renderSystem)
{
    std::string answer;
    for (;;)
    {
        // Listed and read again in each round, so the user sees the values as the last change left
        // them.
        ListOptions(renderSystem);
        // A copy, so the option handed to ChooseValue stays valid while SetConfigOption changes
        // the render system's own.
        const std::map<std::string, _ConfigOption> options = renderSystem.GetConfigOptions();
        if (!Ask("Option to change [1-" + std::to_string(options.size()) + "], Enter to start, q to quit: ", answer) ||
            IsCancel(answer))
            return false;
        if (answer.empty())
            return true;
        const std::size_t number = Choice(answer, options.size());
        if (!number)
        {
            m_Out << "Not a choice: " << answer << "\n";
            continue;
        }
        // The map is sorted by name, in the same order as ListOptions numbers it: answer 3 is two
        // steps after the first entry.
        ChooseValue(renderSystem, std::next(options.begin(), static_cast<long>(number - 1))->second);
    }
}

// Here "q" is not a way out but a wrong choice; Enter leaves the value alone. If the input ends,
// the value also stays, and the next question in EditOptions then fails and ends the dialog.
void CTerminalConfigDialog::ChooseValue(IRenderSystem& renderSystem, const _ConfigOption& option)
{
    for (std::size_t i = 0; i < option.PossibleValues.size(); ++i)
        m_Out << "  " << i + 1 << ") " << option.PossibleValues[i] << "\n";
    std::string answer;
    while (Ask(option.Name + " [1-" + std::to_string(option.PossibleValues.size()) + ", Enter keeps " + option.Value +
                   "] ",
               answer))
    {
        if (answer.empty())
            return;
        if (std::size_t number = Choice(answer, option.PossibleValues.size()))
        {
            renderSystem.SetConfigOption(option.Name, option.PossibleValues[number - 1]);
            return;
        }
        m_Out << "Not a choice: " << answer << "\n";
    }
}

void CTerminalConfigDialog::ListOptions(const IRenderSystem& renderSystem)
{
    m_Out << "Options of " << renderSystem.GetName() << ":\n";
    std::size_t number = 1;
    // The numbers must follow the order of the map, as EditOptions finds the option by its
    // position.
    for (const auto& [name, option] : renderSystem.GetConfigOptions())
        m_Out << "  " << number++ << ") " << name << " = " << option.Value << "   (" << Join(option.PossibleValues)
              << ")\n";
}

bool CTerminalConfigDialog::Ask(const std::string& question, std::string& answer)
{
    // The question ends without a line break, so it is flushed to be visible before the program
    // waits.
    m_Out << question << std::flush;
    if (!std::getline(m_In, answer))
    {
        // Ends the line of the unanswered question, so later output starts on a new one.
        m_Out << "\n";
        return false;
    }
    // Trimmed so that an answer of blanks counts as Enter and "q " still quits.
    CStringUtil::Trim(answer);
    return true;
}

} // namespace Orna
