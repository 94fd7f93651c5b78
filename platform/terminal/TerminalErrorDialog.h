// CTerminalErrorDialog: shows an error message on a terminal stream, framed under the caption "Orna Exception".
#pragma once

#include <Orna/OrnaPlatformServices.h>

#include <ostream>

namespace Orna {

class CTerminalErrorDialog : public IErrorDialog
{
public:
    explicit CTerminalErrorDialog(std::ostream& out);

    void Show(const std::string& message) override;

private:
    std::ostream& m_Out;
};

// The message framed under the caption, one line of the message per framed line.
std::string FrameMessage(const std::string& caption, const std::string& message);

} // namespace Orna
