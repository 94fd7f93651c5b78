// The default console look on the recording render system: its panel, its animation by the engine timer, the
// lines it shows for prompts, results and errors, its commands, and what is left of them when it is replaced.
#include "OrnaTestFailures.h"
#include "OrnaTextTest.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaLookDefault.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaModel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

using namespace Orna;
using Console::CLookDefault;
using Tests::TTextDraw;

namespace {

const CColor TEXT(255, 255, 255);
const CColor RESULT(150, 200, 150);
const CColor ERROR(200, 150, 150);
const float WIDTH = 320;

CColor WithAlpha(CColor color, int alpha)
{
    color.SetAlpha(static_cast<unsigned char>(alpha));
    return color;
}

// One line as the look should show it: its text and colour; lines are listed newest first.
struct TLine
{
    std::string Text;
    CColor Color;
};

// Writes every call it receives to a journal, for what the console sends after a look was replaced.
class CProbeLook : public Console::ILook
{
public:
    explicit CProbeLook(std::vector<std::string>& journal) : m_Journal(journal) {}

    void Update() override {}
    void Draw() const override {}
    void Show(bool) override {}
    void CommandCalled(const std::string& Result) override { m_Journal.push_back("CommandCalled(" + Result + ")"); }
    void TextChanged(const std::string&) override {}
    void Error(const std::string& Message) override { m_Journal.push_back("Error(" + Message + ")"); }

private:
    std::vector<std::string>& m_Journal;
};

void Nothing(int)
{
}

std::string Fail(std::string message)
{
    throw std::runtime_error(message);
}

bool SameVertices(const TTextDraw& a, const TTextDraw& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& v, const auto& w) {
               return v.X == w.X && v.Y == w.Y && v.Z == w.Z && v.Color == w.Color && v.U == w.U && v.V == w.V;
           });
}

// The vertices of the draws one after the other: the look draws its lines together, one draw for them all.
TTextDraw Joined(const std::vector<TTextDraw>& draws)
{
    TTextDraw joined;
    for (const TTextDraw& draw : draws)
        joined.insert(joined.end(), draw.begin(), draw.end());
    return joined;
}

// Where each text draw starts, in which vertex colour and with how many glyphs, for failure messages.
std::string Describe(const std::vector<TTextDraw>& draws)
{
    std::ostringstream text;
    for (const TTextDraw& draw : draws)
        text << "(" << draw[0].X << ", " << draw[0].Y << ") 0x" << std::hex << draw[0].Color << std::dec << " "
             << draw.size() / 4 << " glyphs; ";
    return text.str();
}

class LookDefault : public Tests::CTextTest
{
protected:
    LookDefault()
    {
        Fonts().LoadFont(Tests::DEJAVU_SANS, "Font", 14);
        m_FontHeight = static_cast<int>(Fonts().GetFontHeight("Font"));
        CImage background(CVector2<int>(4, 4));
        background.Fill(CColor(20, 40, 60));
        CMediaManager::Instance().SaveMediaToFile(&background, CFile("ConsoleBG.png"));
    }

    // A new look of that height in the console, enabled and fully dropped down; the console owns it.
    CLookDefault& InstallLook(float height)
    {
        CLookDefault* look =
            new CLookDefault("Font", CVector2<float>(WIDTH, height), "ConsoleBG.png", TEXT, RESULT, ERROR);
        CConsole::Instance().ChangeLook(look);
        CConsole::Instance().Enable(true);
        RunUntilStill(*look);
        return *look;
    }

    // Two updates far enough apart for any animation to end, whatever an earlier test left in the shared state.
    void RunUntilStill(CLookDefault& look)
    {
        m_Time += 1000;
        Tests::SetTime(m_Time);
        look.Update();
        m_Time += 1000;
        Tests::SetTime(m_Time);
        look.Update();
    }

    void UpdateAt(CLookDefault& look, unsigned long time)
    {
        Tests::SetTime(time);
        look.Update();
    }

    void Type(const std::string& text)
    {
        for (char character : text)
            CConsole::Instance().SendChar(character);
    }

    std::vector<TTextDraw> DrawnLines(const CLookDefault& look)
    {
        m_RenderSystem.TakeDraws();
        look.Draw();
        return m_RenderSystem.TakeTextDraws();
    }

    // What the lines draw, newest first, at the bottom of a panel of that height and each older one a line higher.
    std::vector<TTextDraw> ExpectedLines(const std::vector<TLine>& lines, float height)
    {
        const int bottom = static_cast<int>(height - static_cast<float>(static_cast<int>(m_FontHeight * 1.3)));
        std::vector<TTextDraw> draws;
        for (std::size_t age = 0; age < lines.size(); ++age)
        {
            const CVector2<int> position(m_FontHeight / 2, bottom - static_cast<int>(age) * m_FontHeight);
            const TTextDraw draw = Draw(CGraphicString(position, lines[age].Text, lines[age].Color, "Font"));
            if (!draw.empty())
                draws.push_back(draw);
        }
        return draws;
    }

    testing::AssertionResult ShowsLines(const CLookDefault& look, const std::vector<TLine>& lines, float height)
    {
        const std::vector<TTextDraw> drawn = DrawnLines(look);
        const std::vector<TTextDraw> expected = ExpectedLines(lines, height);
        if (SameVertices(Joined(drawn), Joined(expected)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "drawn: " << Describe(drawn) << "\nexpected: " << Describe(expected);
    }

    // The y scale of the model-view matrix the look drew with, or -1 when it drew nothing.
    float DrawnScale(const CLookDefault& look)
    {
        m_RenderSystem.TakeCalls();
        look.Draw();
        if (m_RenderSystem.TakeCalls().empty())
            return -1;
        const CMatrix4& matrix = m_RenderSystem.LastModelView();
        const CMatrix4 expected = CMatrix4::MakeScaling(1, matrix(1, 1), 1);
        for (int element = 0; element < 16; ++element)
            EXPECT_FLOAT_EQ(expected[element], matrix[element]) << "element " << element;
        return matrix(1, 1);
    }

    int m_FontHeight = 0;
    unsigned long m_Time = 0;
};

} // namespace

TEST_F(LookDefault, AMissingFontOrBackgroundFailsBeforeAnyCommandIsRegistered)
{
    const struct
    {
        std::string Font;
        std::string Background;
        std::string Failure;
    } cases[] = {
        {"Missing", "ConsoleBG.png",
         "EXCEPTION CLoadingFailed in CFontManager::GetFont\nError in the load of 'Missing'\nThis font has not been "
         "loaded with LoadFont function\n"},
        {"Font", "Missing.png",
         "EXCEPTION CLoadingFailed in CMediaManager::FindMedia\nError in the load of 'Missing.png'\nFile not found in "
         "the research directories\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&c] {
                          CLookDefault look(c.Font, CVector2<float>(WIDTH, 100), c.Background, TEXT, RESULT, ERROR);
                      }).find(c.Failure));
        std::vector<std::string> journal;
        CConsole::Instance().ChangeLook(new CProbeLook(journal));
        CConsole::Instance().Enable(true);
        Type("ver\nclear\n");
        EXPECT_EQ((std::vector<std::string>{"Error(Unknown command \"ver\")", "Error(Unknown command \"clear\")"}),
                  journal);
    }
}

TEST_F(LookDefault, PanelIsAWhiteTranslucentQuadTexturedWithTheBackground)
{
    CLookDefault& look = InstallLook(100);
    look.Draw();
    m_RenderSystem.TakeCalls();
    m_RenderSystem.TakeDraws();
    look.Draw();

    const std::vector<Tests::TIndexedDraw> draws = m_RenderSystem.TakeDraws();
    ASSERT_FALSE(draws.empty());
    const Tests::TIndexedDraw& panel = draws[0];
    ASSERT_EQ(sizeof(CModel::TVertex), panel.Stride);
    ASSERT_EQ(4 * sizeof(CModel::TVertex), panel.Vertices.size());
    CModel::TVertex vertices[4];
    std::memcpy(vertices, panel.Vertices.data(), sizeof(vertices));
    const float corners[4][4] = {{0, 0, 0, 0}, {WIDTH, 0, 1, 0}, {0, 100, 0, 1}, {WIDTH, 100, 1, 1}};
    const std::uint32_t color = static_cast<std::uint32_t>(m_RenderSystem.ConvertColor(CColor(255, 255, 255, 200)));
    for (int corner = 0; corner < 4; ++corner)
    {
        const CModel::TVertex& v = vertices[corner];
        EXPECT_EQ(CVector3<float>(corners[corner][0], corners[corner][1], 0), v.Position) << corner;
        EXPECT_EQ(CVector3<float>(0, 0, 0), v.Normal) << corner;
        EXPECT_EQ(color, v.Color) << corner;
        EXPECT_EQ(CVector2<float>(corners[corner][2], corners[corner][3]), v.TexCoords) << corner;
    }
    std::vector<unsigned short> indices(panel.Indices.size() / 2);
    std::memcpy(indices.data(), panel.Indices.data(), panel.Indices.size());
    EXPECT_EQ((std::vector<unsigned short>{0, 1, 2, 2, 1, 3}), indices);
    EXPECT_EQ(2u, panel.Count);

    // The panel under the lines, then the lines, all in the console's own matrix.
    std::vector<std::string> calls = m_RenderSystem.TakeCalls();
    const std::vector<std::string> first(calls.begin(), calls.begin() + 11);
    EXPECT_EQ((std::vector<std::string>{"PushMatrix(0)", "LoadMatrix(0)", "Enable(0, 0)", "Enable(1, 1)",
                                        "SetupAlphaBlending(0, 1)", "SetTexture(0, ConsoleBG.png)",
                                        "SetDeclaration(Decl1)", "SetVB(0, VB2, 36, 0, 3)", "SetIB(IB3, 2)",
                                        "DrawIndexedPrimitives(0, 0, 2)", "Enable(1, 0)"}),
              first);
    EXPECT_EQ((std::vector<std::string>{"Enable(1, 0)", "Enable(0, 1)", "PopMatrix(0)"}),
              std::vector<std::string>(calls.end() - 3, calls.end()));
    EXPECT_EQ(2u, draws.size()) << "the panel and the one prompt line";
}

TEST_F(LookDefault, AHiddenLookDrawsNothing)
{
    CLookDefault look("Font", CVector2<float>(WIDTH, 100), "ConsoleBG.png", TEXT, RESULT, ERROR);
    m_RenderSystem.TakeCalls();
    look.Draw();
    EXPECT_TRUE(m_RenderSystem.TakeCalls().empty());
}

TEST_F(LookDefault, ThePanelDropsDownAndFoldsUpIn400MillisecondsOfTheEngineTimer)
{
    CLookDefault& look = InstallLook(100);
    CConsole::Instance().Enable(false);
    RunUntilStill(look);
    EXPECT_EQ(-1, DrawnScale(look)) << "folded away";

    // Each scale is the progress before the update that set it: the matrix lags one frame behind.
    const unsigned long start = m_Time;
    CConsole::Instance().Enable(true);
    const struct
    {
        unsigned long Time;
        float Scale;
    } dropping[] = {{50, 0}, {150, 0.125f}, {250, 0.375f}, {350, 0.625f}, {450, 1}, {550, 1}},
      folding[] = {{650, 1}, {750, 0.75f}, {850, 0.5f}, {950, -1}};
    for (const auto& step : dropping)
    {
        UpdateAt(look, start + step.Time);
        EXPECT_NEAR(step.Scale, DrawnScale(look), 1e-5) << step.Time << " ms";
    }
    CConsole::Instance().Enable(false);
    UpdateAt(look, start + 550);
    for (const auto& step : folding)
    {
        UpdateAt(look, start + step.Time);
        EXPECT_NEAR(step.Scale, DrawnScale(look), 1e-5) << step.Time << " ms";
    }
}

TEST_F(LookDefault, ShowingTheOtherWayDuringAnAnimationReversesItFromWhereItIs)
{
    CLookDefault& look = InstallLook(100);
    CConsole::Instance().Enable(false);
    RunUntilStill(look);

    const unsigned long start = m_Time;
    CConsole::Instance().Enable(true);
    UpdateAt(look, start + 100);
    UpdateAt(look, start + 200);
    // Half way down after 200 ms; folding back takes the 200 ms it came down.
    CConsole::Instance().Enable(false);
    const struct
    {
        unsigned long Time;
        float Scale;
    } steps[] = {{300, 0.5f}, {350, 0.25f}, {400, -1}};
    for (const auto& step : steps)
    {
        UpdateAt(look, start + step.Time);
        EXPECT_NEAR(step.Scale, DrawnScale(look), 1e-5) << step.Time << " ms";
    }
}

TEST_F(LookDefault, LinesShowPromptsResultsAndErrorsNewestAtTheBottomOlderFading)
{
    const struct
    {
        const char* Typed;
        std::vector<TLine> Lines;
    } cases[] = {
        {"", {{"> ", TEXT}}},
        {"ab", {{"> ab", TEXT}}},
        {"abc\b", {{"> ab", TEXT}}},
        {"nothing\n", {{"> ", TEXT}, {"> nothing", WithAlpha(TEXT, 235)}}},
        {"ver\n", {{"> ", TEXT}, {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 235)}, {"> ver", WithAlpha(TEXT, 215)}}},
        {"nope\n",
         {{"> ", TEXT}, {"Unknown command \"nope\"", WithAlpha(ERROR, 235)}, {"> nope", WithAlpha(TEXT, 215)}}},
        {"fail\n",
         {{"> ", TEXT},
          {"second", WithAlpha(ERROR, 235)},
          {"first", WithAlpha(ERROR, 215)},
          {"> fail", WithAlpha(TEXT, 195)}}},
        {"gaps\n",
         {{"> ", TEXT},
          {"y", WithAlpha(ERROR, 235)},
          {"", WithAlpha(ERROR, 215)},
          {"x", WithAlpha(ERROR, 195)},
          {"> gaps", WithAlpha(TEXT, 175)}}},
        {"ver\nclear\n", {{"> ", TEXT}}},
    };
    for (const auto& c : cases)
    {
        // A console of its own for each case: the typed line outlives the looks.
        CConsole::Destroy();
        CConsole::Instance().RegisterCommand("nothing", Console::Bind(&Nothing, 0), "");
        CConsole::Instance().RegisterCommand("fail", Console::Bind(&Fail, "first\nsecond"), "");
        CConsole::Instance().RegisterCommand("gaps", Console::Bind(&Fail, "x\n\ny\n"), "");
        CLookDefault& look = InstallLook(200);
        Type(c.Typed);
        EXPECT_TRUE(ShowsLines(look, c.Lines, 200)) << c.Typed;
    }
}

TEST_F(LookDefault, TheHistoryHoldsThePanelHeightInLinesAndAtLeastOne)
{
    CConsole::Instance().RegisterCommand("nothing", Console::Bind(&Nothing, 0), "");
    const float fiveLines = static_cast<float>(5 * m_FontHeight + 3);
    CLookDefault& look = InstallLook(fiveLines);
    Type("nothing\n");
    Type("ver\n");
    Type("nothing\n");
    EXPECT_TRUE(ShowsLines(look,
                           {{"> ", TEXT},
                            {"> nothing", WithAlpha(TEXT, 235)},
                            {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 215)},
                            {"> ver", WithAlpha(TEXT, 195)},
                            {"> nothing", WithAlpha(TEXT, 175)}},
                           fiveLines));
    Type("ab");
    EXPECT_TRUE(ShowsLines(look,
                           {{"> ab", TEXT},
                            {"> nothing", WithAlpha(TEXT, 235)},
                            {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 215)},
                            {"> ver", WithAlpha(TEXT, 195)},
                            {"> nothing", WithAlpha(TEXT, 175)}},
                           fiveLines));
    Type("\n");
    EXPECT_TRUE(ShowsLines(look,
                           {{"> ", TEXT},
                            {"Unknown command \"ab\"", WithAlpha(ERROR, 235)},
                            {"> ab", WithAlpha(TEXT, 215)},
                            {"> nothing", WithAlpha(TEXT, 195)},
                            {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 175)}},
                           fiveLines))
        << "the oldest lines went";

    const float halfALine = static_cast<float>(m_FontHeight) / 2;
    CLookDefault& low = InstallLook(halfALine);
    Type("ver\n");
    EXPECT_TRUE(ShowsLines(low, {{"> ", TEXT}}, halfALine));
}

TEST_F(LookDefault, ALineAgedThirteenAdditionsHasNoAlphaLeft)
{
    CConsole::Instance().RegisterCommand("nothing", Console::Bind(&Nothing, 0), "");
    const float height = static_cast<float>(20 * m_FontHeight);
    CLookDefault& look = InstallLook(height);
    Type("first\n");
    for (int i = 0; i < 12; ++i)
        Type("nothing\n");
    // "> first" has aged 14 additions, its error line 13, and the first "> nothing" 12.
    std::vector<TLine> lines;
    for (int age = 0; age < 13; ++age)
        lines.push_back({age == 0 ? "> " : "> nothing", WithAlpha(TEXT, 255 - 20 * age)});
    lines.push_back({"Unknown command \"first\"", WithAlpha(ERROR, 0)});
    lines.push_back({"> first", WithAlpha(TEXT, 0)});
    EXPECT_TRUE(ShowsLines(look, lines, height));
}

TEST_F(LookDefault, NewColoursApplyToTheLinesAddedAfterwards)
{
    CLookDefault& look = InstallLook(200);
    Type("ver\n");
    const CColor text(10, 20, 30), result(40, 50, 60), error(70, 80, 90);
    look.SetTextColors(text, result, error);
    Type("ver\n");
    Type("x\n");
    // The prompt line that was there keeps its colour when it takes the typed text.
    EXPECT_TRUE(ShowsLines(look,
                           {{"> ", text},
                            {"Unknown command \"x\"", WithAlpha(error, 235)},
                            {"> x", WithAlpha(text, 215)},
                            {"Orna 0.5.0 (Vinsa)", WithAlpha(result, 195)},
                            {"> ver", WithAlpha(TEXT, 175)},
                            {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 155)},
                            {"> ver", WithAlpha(TEXT, 135)}},
                           200));
}

TEST_F(LookDefault, ClearReachesOnlyTheLookThatIsStillThere)
{
    // Replaced by a look of another kind: the command left behind does nothing.
    InstallLook(200);
    std::vector<std::string> journal;
    CConsole::Instance().ChangeLook(new CProbeLook(journal));
    CConsole::Instance().Enable(true);
    Type("clear\n");
    EXPECT_EQ(std::vector<std::string>{"CommandCalled()"}, journal);

    // Replaced by another default look, built before the first one goes: "clear" and "ver" are the new look's.
    CLookDefault& first = InstallLook(200);
    Type("ver\n");
    CLookDefault& second = InstallLook(200);
    ASSERT_NE(&first, &second);
    Type("x\n");
    Type("clear\n");
    EXPECT_TRUE(ShowsLines(second, {{"> ", TEXT}}, 200));
    Type("ver\n");
    EXPECT_TRUE(ShowsLines(
        second, {{"> ", TEXT}, {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 235)}, {"> ver", WithAlpha(TEXT, 215)}}, 200));

    // A copy handed to the console is a look of its own: the "clear" of the look it was copied from, which goes,
    // does not reach it.
    CLookDefault* copy = new CLookDefault(second);
    CConsole::Instance().ChangeLook(copy);
    Type("clear\n");
    EXPECT_TRUE(ShowsLines(*copy,
                           {{"> ", TEXT},
                            {"> clear", WithAlpha(TEXT, 235)},
                            {"Orna 0.5.0 (Vinsa)", WithAlpha(RESULT, 215)},
                            {"> ver", WithAlpha(TEXT, 195)}},
                           200));
}
