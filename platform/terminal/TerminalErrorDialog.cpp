/*
 * Builds an ASCII box as wide as the longest of the caption and the message lines, then writes it
 * to the stream and flushes it at once. An empty message leaves only the caption in the frame.
 */
#include "TerminalErrorDialog.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Orna {

CTerminalErrorDialog::CTerminalErrorDialog(std::ostream& out) : m_Out(out)
{
}

void CTerminalErrorDialog::Show(const std::string& message)
{
    m_Out << FrameMessage("Orna Exception", message) << std::flush;
}

std::string FrameMessage(const std::string& caption, const std::string& message)
{
    std::vector<std::string> lines;
    std::istringstream text(message);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);

    std::size_t width = caption.size();
    for (const std::string& line : lines)
        width = std::max(width, line.size());

    const std::string rule = "+" + std::string(width + 2, '-') + "+\n";
    // No line is longer than width, so the subtraction cannot wrap: with width 14, "abc" gets 11
    // spaces.
    auto framed = [width](const std::string& line) {
        return "| " + line + std::string(width - line.size(), ' ') + " |\n";
    };

    std::string result = "\n" + rule + framed(caption) + rule;
    for (const std::string& line : lines)
        result += framed(line);
    return result + rule;
}

} // namespace Orna
