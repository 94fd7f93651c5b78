// Console::CLookDefault: the engine's ready-made console look.
//
// A translucent textured panel across the top of the screen that drops down when the console is enabled and
// folds up when it is disabled, each in 400 ms of the engine's timer, showing a history of prompt lines, command
// results and error lines in their own colours, newest at the bottom, older lines fading. The history holds as
// many lines as the panel's height has font lines, and at least one. Its commands: "clear" empties the history,
// "ver" answers "Orna " and the engine's version.
//
// Applications create one with new once the font is loaded and a render system is active, and hand it to
// CConsole::ChangeLook, which owns it from then on. It is drawn in the projection current when the application
// calls CConsole::Draw, meant to be a pixel projection with y growing downwards. The animation's progress is
// shared by every instance. Copies share the background panel; the commands reach only the look that registered
// them.
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaConsoleLook.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaVector2.h>

#include <list>
#include <memory>
#include <string>

namespace Orna {

class CModel;

namespace Console {

class ORNA_EXPORT CLookDefault : public ILook
{
public:
    // Size is the panel's width and height in pixels; Background the image file of its texture. Raises the font
    // manager's not-loaded error for a font not loaded, and the texture's error for a background that cannot be
    // loaded, before any command is registered.
    CLookDefault(const std::string& Font, CVector2<float> Size, const std::string& Background, const CColor& TextColor,
                 const CColor& ResultColor, const CColor& ErrorColor);
    CLookDefault(const CLookDefault& Copy);
    CLookDefault& operator=(const CLookDefault& Copy);
    ~CLookDefault() override;

    void Update() override;
    void Draw() const override;
    void Show(bool Visible) override;
    void CommandCalled(const std::string& Result) override;
    void TextChanged(const std::string& Text) override;
    void Error(const std::string& Message) override;

    // The colours of the lines added from now on; the lines already shown keep theirs.
    void SetTextColors(const CColor& TextColor, const CColor& ResultColor, const CColor& ErrorColor);

private:
    enum TState
    {
        SHOWN = 0,
        HIDDEN = 1,
        HIDING = 2,
        SHOWING = 3
    };

    // Tells whether the look that holds it still exists. A copied look gets a token of its own.
    class CLifeToken
    {
    public:
        CLifeToken() : m_Alive(std::make_shared<bool>(true)) {}
        CLifeToken(const CLifeToken&) : CLifeToken() {}
        CLifeToken& operator=(const CLifeToken&) { return *this; }

        std::weak_ptr<const void> Watch() const { return m_Alive; }

    private:
        std::shared_ptr<bool> m_Alive;
    };

    // What "clear" is bound to: the look, and whether it still exists. The command outlives the look when
    // another look replaces it, and then does nothing.
    struct TLookWatch
    {
        CLookDefault* Look;
        std::weak_ptr<const void> Alive;
    };

    static void ClearCommand(const TLookWatch& Watch);

    void RegisterCommands();
    // One update's step of the animation, as a part of the whole way.
    void DropDown(float Progress);
    void FoldUp(float Progress);
    void AddLine(const std::string& Text, const CColor& Color);
    std::size_t Capacity() const;

    CSmartPtr<CModel, CResourcePolicy> m_Background;
    std::list<CGraphicString> m_Lines; // the newest, the prompt being typed, first
    CMatrix4 m_Transform;
    int m_State;
    CVector2<float> m_Size;
    std::string m_Font;
    unsigned int m_FontHeight;
    CColor m_TextColor;
    CColor m_ErrorColor;
    CColor m_ResultColor;
    CLifeToken m_Life;
};

} // namespace Console
} // namespace Orna
