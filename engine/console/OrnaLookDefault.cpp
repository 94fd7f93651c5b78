#include <Orna/OrnaConsole.h>
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaLookDefault.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRoot.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace Orna::Console {

namespace {

const char* const NO_HELP = "No help for this command";
const char* const PROMPT = "> ";

// Progress per millisecond: a whole drop-down or fold-up takes 400 ms.
const float PROGRESS_PER_MS = 0.0025f;
// Below this the panel counts as folded away.
const float FOLDED = 0.01f;

// Each addition moves older lines up one line and takes this much from their alpha.
const int FADE_PER_LINE = 20;
// More lines than a panel would ever show.
const float MAX_LINES = 65536;

// The animation's progress, from 0 (folded away) to 1 (dropped down), and the time of the last update: one for
// every look.
float ms_Progress = 0;
std::uint32_t ms_LastUpdate = 0;
bool ms_Updated = false;

// The panel: a quad from the top left corner to Size, textured with the background, in white at alpha 200.
CModel* MakeBackground(const CVector2<float>& Size, const std::string& Background)
{
    const std::uint32_t color =
        static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(CColor(255, 255, 255, 200)));
    const CVector3<float> none(0, 0, 0);
    const CModel::TVertex vertices[] = {{CVector3<float>(0, 0, 0), none, color, CVector2<float>(0, 0)},
                                        {CVector3<float>(Size.x, 0, 0), none, color, CVector2<float>(1, 0)},
                                        {CVector3<float>(0, Size.y, 0), none, color, CVector2<float>(0, 1)},
                                        {CVector3<float>(Size.x, Size.y, 0), none, color, CVector2<float>(1, 1)}};
    const unsigned short indices[] = {0, 1, 2, 2, 1, 3};
    return new CModel(vertices, 4, indices, 6, Background);
}

std::string Answer(const std::string& Text)
{
    return Text;
}

CColor Faded(CColor Color)
{
    Color.SetAlpha(static_cast<unsigned char>(std::max(Color.GetAlpha() - FADE_PER_LINE, 0)));
    return Color;
}

} // namespace

CLookDefault::CLookDefault(const std::string& Font, CVector2<float> Size, const std::string& Background,
                           const CColor& TextColor, const CColor& ResultColor, const CColor& ErrorColor)
    : m_Transform(CMatrix4::MakeIdentity()), m_State(HIDDEN), m_Size(Size), m_Font(Font),
      m_FontHeight(CFontManager::Instance().GetFontHeight(Font)), m_TextColor(TextColor), m_ErrorColor(ErrorColor),
      m_ResultColor(ResultColor)
{
    m_Background = MakeBackground(m_Size, Background);
    // Nothing shows until the first Show(true).
    m_Transform = CMatrix4::MakeScaling(0, 0, 0);
    AddLine(PROMPT, m_TextColor);
    RegisterCommands();
}

CLookDefault::CLookDefault(const CLookDefault& Copy) = default;

CLookDefault& CLookDefault::operator=(const CLookDefault& Copy) = default;

CLookDefault::~CLookDefault() = default;

void CLookDefault::RegisterCommands()
{
    CConsole& console = CConsole::Instance();
    console.RegisterCommand("clear", Bind(&CLookDefault::ClearCommand, TLookWatch{this, m_Life.Watch()}), NO_HELP);
    console.RegisterCommand("ver", Bind(&Answer, "Orna " + CRoot::Instance().GetVersion()), NO_HELP);
}

void CLookDefault::ClearCommand(const TLookWatch& Watch)
{
    if (!Watch.Alive.expired())
        Watch.Look->m_Lines.clear();
}

void CLookDefault::Update()
{
    const std::uint32_t now = static_cast<std::uint32_t>(IRenderApp::GetTime());
    if (!ms_Updated)
        ms_LastUpdate = now;
    ms_Updated = true;
    // The timer's count wraps at 32 bits.
    const float progress = static_cast<float>(now - ms_LastUpdate) * PROGRESS_PER_MS;
    ms_LastUpdate = now;

    if (m_State == SHOWING)
        DropDown(progress);
    else if (m_State == HIDING)
        FoldUp(progress);
}

// The matrix shows the progress before this update: it lags one frame behind.
void CLookDefault::DropDown(float Progress)
{
    m_Transform = CMatrix4::MakeScaling(1, ms_Progress, 1);
    ms_Progress += Progress;
    if (ms_Progress > 1)
    {
        m_Transform = CMatrix4::MakeIdentity();
        m_State = SHOWN;
        ms_Progress = 1;
    }
}

void CLookDefault::FoldUp(float Progress)
{
    m_Transform = CMatrix4::MakeScaling(1, ms_Progress, 1);
    ms_Progress -= Progress;
    if (ms_Progress < FOLDED)
    {
        m_Transform = CMatrix4::MakeScaling(0, 0, 0);
        m_State = HIDDEN;
        ms_Progress = 0;
    }
}

void CLookDefault::Draw() const
{
    if (m_State == HIDDEN)
        return;
    IRenderSystem& renderSystem = ActiveRenderSystem();
    // The console's matrix replaces the model-view matrix.
    renderSystem.PushMatrix(MAT_MODELVIEW);
    renderSystem.LoadMatrix(MAT_MODELVIEW, m_Transform);

    renderSystem.Enable(RENDER_ZWRITE, false);
    renderSystem.Enable(RENDER_ALPHABLEND, true);
    renderSystem.SetupAlphaBlending(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    m_Background->Render();
    renderSystem.Enable(RENDER_ALPHABLEND, false);

    CFontManager::Instance().DrawStrings(m_Lines.begin(), m_Lines.end());

    renderSystem.Enable(RENDER_ZWRITE, true);
    renderSystem.PopMatrix(MAT_MODELVIEW);
}

void CLookDefault::Show(bool Visible)
{
    m_State = Visible ? SHOWING : HIDING;
}

void CLookDefault::CommandCalled(const std::string& Result)
{
    if (!Result.empty())
        AddLine(Result, m_ResultColor);
    AddLine(PROMPT, m_TextColor);
}

void CLookDefault::TextChanged(const std::string& Text)
{
    // Only a command that empties the history outside the console's own run of "clear" leaves no prompt line.
    if (m_Lines.empty())
        AddLine(PROMPT, m_TextColor);
    m_Lines.front().Text = PROMPT + Text;
}

void CLookDefault::Error(const std::string& Message)
{
    std::istringstream lines(Message);
    for (std::string line; std::getline(lines, line);)
        AddLine(line, m_ErrorColor);
    AddLine(PROMPT, m_TextColor);
}

void CLookDefault::SetTextColors(const CColor& TextColor, const CColor& ResultColor, const CColor& ErrorColor)
{
    m_TextColor = TextColor;
    m_ResultColor = ResultColor;
    m_ErrorColor = ErrorColor;
}

void CLookDefault::AddLine(const std::string& Text, const CColor& Color)
{
    if (m_Lines.size() >= Capacity())
        m_Lines.pop_back();
    for (CGraphicString& line : m_Lines)
    {
        line.Position.y -= static_cast<int>(m_FontHeight);
        line.Color = Faded(line.Color);
    }
    const int lineTop = static_cast<int>(m_Size.y - static_cast<float>(static_cast<int>(m_FontHeight * 1.3)));
    m_Lines.emplace_front(CVector2<int>(static_cast<int>(m_FontHeight / 2), lineTop), Text, Color, m_Font);
}

// The panel's height in font lines, and at least one: a panel lower than a line still shows the prompt.
std::size_t CLookDefault::Capacity() const
{
    const float lines = m_Size.y / static_cast<float>(std::max(m_FontHeight, 1u));
    return lines >= 1 ? static_cast<std::size_t>(std::min(lines, MAX_LINES)) : 1;
}

} // namespace Orna::Console
