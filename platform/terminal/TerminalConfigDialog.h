// CTerminalConfigDialog: the configuration dialog, in the terminal.
//
// Interactive (standard input is a terminal): offers to restore "config.xml" when it exists, lets the user choose
// the render system and each option's value by number, and on confirmation saves the configuration with
// CRoot::SaveConfig. "q" or the end of input cancels. Not interactive (scripts, CI): asks nothing; applies
// "config.xml" when it selects a render system, otherwise the first registered render system with its current
// options.
#pragma once

#include <Orna/OrnaConfigOption.h>
#include <Orna/OrnaPlatformServices.h>

#include <istream>
#include <ostream>

namespace Orna {

class IRenderSystem;

class CTerminalConfigDialog : public IConfigDialog
{
public:
    CTerminalConfigDialog(std::istream& in, std::ostream& out, bool interactive);

    // True when a render system is active with the chosen options; false when the user cancelled or there is no
    // render system to choose.
    bool Show() override;

private:
    bool ShowNonInteractive();
    // False when the user cancelled.
    bool OfferSavedConfiguration();
    IRenderSystem* ChooseRenderSystem();
    bool EditOptions(IRenderSystem& renderSystem);
    void ChooseValue(IRenderSystem& renderSystem, const _ConfigOption& option);
    void ListOptions(const IRenderSystem& renderSystem);

    // The next answer, trimmed; false at the end of input.
    bool Ask(const std::string& question, std::string& answer);

    std::istream& m_In;
    std::ostream& m_Out;
    bool m_Interactive;
};

} // namespace Orna
