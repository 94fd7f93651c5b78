// Console::ILook: everything the console shows.
//
// The console keeps the typed line and runs commands; a look turns what happens into text, animation and colours.
// CConsole::ChangeLook takes ownership of a look and deletes it when it is replaced or when the console goes.
// A look is called only by the console, on the engine's single thread.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna::Console {

class ORNA_EXPORT ILook
{
public:
    virtual ~ILook() {}

    // Once per frame, through CConsole::Update.
    virtual void Update() = 0;

    virtual void Draw() const = 0;

    // The console was enabled (true) or disabled (false).
    virtual void Show(bool Visible) = 0;

    // A command ran; Result is the text it returned, possibly empty.
    virtual void CommandCalled(const std::string& Result) = 0;

    // The line being typed is now Text.
    virtual void TextChanged(const std::string& Text) = 0;

    // A submitted line failed; Message may span several lines.
    virtual void Error(const std::string& Message) = 0;
};

} // namespace Orna::Console
