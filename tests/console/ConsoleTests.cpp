/*
 * Drives CConsole through SendChar and compares what a recording look received, as journals of
 * strings. The console is a singleton, so the fixtures destroy it after a test, and the next one
 * starts with no look, typed text or added commands. ConsoleTest adds an enabled console with a
 * look, and Submit and Answer narrow the journal to what Enter caused. The last tests change looks
 * and commands from inside a destructor or a running command, where the order of deletion matters.
 */
#include <Orna/OrnaConsole.h>
#include <Orna/OrnaException.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Orna;

namespace {

using TJournal = std::vector<std::string>;

// Writes every call it receives, with its argument, to a journal that outlives the look.
class CRecordingLook : public Console::ILook
{
public:
    explicit CRecordingLook(TJournal& Journal) : m_Journal(Journal) {}
    ~CRecordingLook() override { m_Journal.push_back("destroyed"); }

    void Update() override { Record("Update", ""); }
    void Draw() const override { Record("Draw", ""); }
    void Show(bool Visible) override { Record("Show", Visible ? "1" : "0"); }
    void CommandCalled(const std::string& Result) override { Record("CommandCalled", Result); }
    void TextChanged(const std::string& Text) override { Record("TextChanged", Text); }
    void Error(const std::string& Message) override { Record("Error", Message); }

private:
    void Record(const std::string& call, const std::string& argument) const
    {
        m_Journal.push_back(call + "(" + argument + ")");
    }

    // A reference, so the const methods Draw and Record can still append: the constness of the
    // look does not reach the vector.
    TJournal& m_Journal;
};

std::string Fixed(const std::string& text)
{
    return text;
}

// A look whose destructor points its "clear" command at a function that does not need the look.
class CReRegisteringLook : public CRecordingLook
{
public:
    using CRecordingLook::CRecordingLook;
    // Runs before the base destructor, so the registration is made before "destroyed" is
    // journaled, while the console is still dropping this look.
    ~CReRegisteringLook() override { CConsole::Instance().RegisterCommand("clear", Console::Bind(&Fixed, ""), ""); }
};

// Answers with its parameter text in brackets.
class CEchoFunction : public Console::IFunction
{
public:
    std::string Execute(const std::string& Params) override { return "[" + Params + "]"; }
};

// Replaces its own registration, then answers from its own state.
class CSelfReplacingFunction : public Console::IFunction
{
public:
    static bool ms_Destroyed;

    ~CSelfReplacingFunction() override { ms_Destroyed = true; }

    std::string Execute(const std::string&) override
    {
        // The console's stored functor now holds the echo function, so this object lives on only
        // if the caller keeps its own share during the call.
        CConsole::Instance().RegisterCommand("self", Console::CFunctor(new CEchoFunction), "replaced");
        return ms_Destroyed ? std::string("destroyed while running") : m_Answer;
    }

private:
    std::string m_Answer = "ran";
};
bool CSelfReplacingFunction::ms_Destroyed = false;

// The int is unused: the tests bind a free function together with one fixed argument, so it has to
// take one.
std::string FailLoading(int)
{
    throw CLoadingFailed("a.txt", "missing", "CLoader::Load");
}

std::string FailOutOfRange(int)
{
    throw std::out_of_range("index out of range");
}

std::string FailWithInt(int code)
{
    throw code;
}

struct CNumberCommand
{
    int Negated(int value) const { return -value; }
};

const std::string INVALID_PARAMETERS = "Error(Invalid number (or type) of parameters !)";
const std::string NO_HELP = "No help for this command";

// Takes a plain function pointer, to which only a lambda without captures converts; the fixture's
// Console() is static so that such a lambda can call it.
void ExpectSmartPointerAssertion(void (*call)())
{
    try
    {
        call();
        ADD_FAILURE() << "no exception";
    }
    catch (const CAssertException& e)
    {
        EXPECT_EQ(0u, std::string(e.what()).find("Unsatisfied condition\n\nm_pData != NULL\nOrnaSmartPtr ("));
    }
}

// A console of its own for each test, destroyed at its end, and journals that outlive its looks.
class ConsoleWithoutLook : public testing::Test
{
protected:
    // The body of a destructor runs before the members are destroyed, so the look can still write
    // "destroyed" to m_Journal or m_Second.
    ~ConsoleWithoutLook() override { CConsole::Destroy(); }

    static CConsole& Console() { return CConsole::Instance(); }

    static void Type(const std::string& keys)
    {
        for (char key : keys)
            Console().SendChar(key);
    }

    TJournal m_Journal;
    TJournal m_Second;
};

// An enabled console with a recording look; the journal starts empty.
class ConsoleTest : public ConsoleWithoutLook
{
protected:
    void SetUp() override { Open(); }

    void Open()
    {
        // The console owns the look from ChangeLook on. The pointer is kept only to hand the same
        // look over again, and it dangles once the look is replaced.
        m_pLook = new CRecordingLook(m_Journal);
        Console().ChangeLook(m_pLook);
        Console().Enable(true);
        m_Journal.clear();
    }

    // Typed text would otherwise carry over to the next table case. Open clears the "destroyed"
    // entry that the old look leaves.
    void Reopen()
    {
        CConsole::Destroy();
        Open();
    }

    // Types the line, then Enter; returns what the look received for the Enter alone.
    TJournal Submit(const std::string& line, char enter = '\n')
    {
        Type(line);
        m_Journal.clear();
        Console().SendChar(enter);
        return m_Journal;
    }

    // What the look received first for the submitted line.
    std::string Answer(const std::string& line)
    {
        const TJournal calls = Submit(line);
        // The answer or error comes ahead of the TextChanged() for the emptied line, so front()
        // picks it. The fallback avoids front() on an empty vector.
        return calls.empty() ? std::string("nothing") : calls.front();
    }

    CRecordingLook* m_pLook = nullptr;
};

} // namespace

TEST_F(ConsoleWithoutLook, IgnoresCharactersUntilItHasALook)
{
    // Enabling without a look is remembered: "c" arrives later with no second Enable. The "ab" is
    // lost, or the look would receive TextChanged(abc).
    Console().Enable(true);
    Type("ab");
    Console().ChangeLook(new CRecordingLook(m_Journal));
    EXPECT_TRUE(m_Journal.empty()) << "the new look is not shown";
    Type("c");
    EXPECT_EQ(TJournal({"TextChanged(c)"}), m_Journal);
}

TEST_F(ConsoleWithoutLook, UpdateAndDrawRequireALook)
{
    ExpectSmartPointerAssertion([] { Console().Update(); });
    ExpectSmartPointerAssertion([] { Console().Draw(); });
}

TEST_F(ConsoleTest, DisabledConsoleIgnoresCharactersEntirely)
{
    Console().Enable(false);
    Type("ab\b\n\r");
    Console().Enable(true);
    Type("x");
    // No entry stands between the two Show calls, so neither the edits nor the Enter keys got
    // through, and x starts an empty line.
    EXPECT_EQ(TJournal({"Show(0)", "Show(1)", "TextChanged(x)"}), m_Journal);
}

TEST_F(ConsoleTest, TypedLineSurvivesDisabling)
{
    Type("ab");
    Console().Enable(false);
    Console().Enable(true);
    m_Journal.clear();
    Type("c");
    EXPECT_EQ(TJournal({"TextChanged(abc)"}), m_Journal);
}

TEST_F(ConsoleTest, TypingEditsTheLineAndReportsIt)
{
    // Backspace and Enter on an empty line still report the text, though Enter runs nothing there.
    // Tab, escape and the byte 0xE9 are stored like letters.
    const struct
    {
        std::string Keys;
        TJournal Expected;
    } cases[] = {
        {"ab", {"TextChanged(a)", "TextChanged(ab)"}},
        {"ab\b", {"TextChanged(a)", "TextChanged(ab)", "TextChanged(a)"}},
        {"\b", {"TextChanged()"}},
        {"a\b\b", {"TextChanged(a)", "TextChanged()", "TextChanged()"}},
        {"\n", {"TextChanged()"}},
        {"\r", {"TextChanged()"}},
        {"\t\x1b\xE9", {"TextChanged(\t)", "TextChanged(\t\x1b)", "TextChanged(\t\x1b\xE9)"}},
    };
    for (const auto& c : cases)
    {
        Reopen();
        Type(c.Keys);
        EXPECT_EQ(c.Expected, m_Journal) << testing::PrintToString(c.Keys);
    }
}

// The second pass relies on Enter having emptied the line, so that "?" is the whole line again.
TEST_F(ConsoleTest, EnterRunsTheLineThenEmptiesIt)
{
    for (char enter : {'\n', '\r'})
        EXPECT_EQ(TJournal({"CommandCalled(? help )", "TextChanged()"}), Submit("?", enter)) << int(enter);
}

TEST_F(ConsoleTest, ParameterTextIsTheRestOfTheLineAfterTheName)
{
    Console().RegisterCommand("echo", Console::CFunctor(new CEchoFunction), "");
    // The name ends at the first white space after it, and that white space stays in the parameter
    // text: two spaces, echo, a tab and x run echo with the tab and x.
    const struct
    {
        std::string Line;
        std::string Params;
    } cases[] = {
        {"echo", ""}, {"echo a b", " a b"}, {"echo   x  ", "   x  "}, {"  echo\tx", "\tx"}, {"\techo ", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ("CommandCalled([" + c.Params + "])", Answer(c.Line)) << testing::PrintToString(c.Line);
}

TEST_F(ConsoleTest, BuiltInCommandsListNamesAndShowHelp)
{
    Console().RegisterCommand("load", Console::Bind(&Fixed, ""), "load <file>");
    // An unknown name given to help comes back as an ordinary result, while a wrong number of
    // parameters is an error.
    const struct
    {
        std::string Line;
        std::string Expected;
    } cases[] = {
        {"?", "CommandCalled(? help load )"},
        {"help ?", "CommandCalled(" + NO_HELP + ")"},
        {"help help", "CommandCalled(" + NO_HELP + ")"},
        {"help   load", "CommandCalled(load <file>)"},
        {"help nothing", "CommandCalled(nothing: Unknown command!)"},
        {"help", INVALID_PARAMETERS},
        {"help ? load", INVALID_PARAMETERS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Expected, Answer(c.Line)) << c.Line;
}

TEST_F(ConsoleTest, CommandListFollowsNameOrder)
{
    for (const char* name : {"zeta", "Alpha", "beta", "_"})
        Console().RegisterCommand(name, Console::Bind(&Fixed, ""), "");
    // The names come in byte order: ? is 63, A 65, _ 95, b 98, h 104 and z 122, so capitals and
    // the underscore precede small letters.
    EXPECT_EQ("CommandCalled(? Alpha _ beta help zeta )", Answer("?"));
}

TEST_F(ConsoleTest, FailuresReachTheLookAsErrors)
{
    const CNumberCommand number;
    Console().RegisterCommand("negate", Console::Bind(&CNumberCommand::Negated, number), "");
    Console().RegisterCommand("load", Console::Bind(&FailLoading, 0), "");
    Console().RegisterCommand("at", Console::Bind(&FailOutOfRange, 0), "");
    Console().RegisterCommand("empty", Console::CFunctor(), "");
    // A line of white space looks up an empty name, unlike Enter on an empty line, which looks up
    // nothing. In "? " the trailing space alone is parameter text too many. The last case
    // succeeds, so the errors before it leave the console usable.
    const struct
    {
        std::string Line;
        std::string Expected;
    } cases[] = {
        {"unknown", "Error(Unknown command \"unknown\")"},
        {"   ", "Error(Unknown command \"\")"},
        {"\t", "Error(Unknown command \"\")"},
        {"HELP ?", "Error(Unknown command \"HELP\")"},
        {"? ", INVALID_PARAMETERS},
        {"? x", INVALID_PARAMETERS},
        {"negate", INVALID_PARAMETERS},
        {"negate abc", INVALID_PARAMETERS},
        {"negate 1 2", INVALID_PARAMETERS},
        {"load", "Error(EXCEPTION CLoadingFailed in CLoader::Load\nError in the load of 'a.txt'\nmissing)"},
        {"at", "Error(index out of range)"},
        {"empty", "Error(Tentative d'effectuer un appel \xE0 une fonction nulle via un foncteur)"},
        {"negate 5", "CommandCalled(-5)"},
    };
    for (const auto& c : cases)
    {
        const TJournal calls = Submit(c.Line);
        EXPECT_EQ(TJournal({c.Expected, "TextChanged()"}), calls) << testing::PrintToString(c.Line);
    }
}

TEST_F(ConsoleTest, ExceptionsOutsideTheStandardFamilyPassThrough)
{
    Console().RegisterCommand("raise", Console::Bind(&FailWithInt, 7), "");
    Type("raise");
    // The int leaves through SendChar to whoever sent the key, instead of becoming an Error call.
    EXPECT_THROW(Console().SendChar('\n'), int);
}

TEST_F(ConsoleTest, RegisteringAnExistingNameReplacesFunctionAndHelp)
{
    Console().RegisterCommand("cmd", Console::Bind(&Fixed, "first"), "first help");
    Console().RegisterCommand("cmd", Console::Bind(&Fixed, "second"), "second help");
    EXPECT_EQ("CommandCalled(second)", Answer("cmd"));
    EXPECT_EQ("CommandCalled(second help)", Answer("help cmd"));
    EXPECT_EQ("CommandCalled(? cmd help )", Answer("?"));
}

TEST_F(ConsoleTest, CommandNamesAreCaseSensitive)
{
    Console().RegisterCommand("Go", Console::Bind(&Fixed, "upper"), "");
    Console().RegisterCommand("go", Console::Bind(&Fixed, "lower"), "");
    EXPECT_EQ("CommandCalled(upper)", Answer("Go"));
    EXPECT_EQ("CommandCalled(lower)", Answer("go"));
    EXPECT_EQ("Error(Unknown command \"GO\")", Answer("GO"));
}

TEST_F(ConsoleTest, UpdateAndDrawReachTheLook)
{
    Console().Update();
    Console().Draw();
    EXPECT_EQ(TJournal({"Update()", "Draw()"}), m_Journal);
}

TEST_F(ConsoleTest, ChangeLookDeletesThePreviousLookWithoutShowingTheNewOne)
{
    Console().ChangeLook(new CRecordingLook(m_Second));
    EXPECT_EQ(TJournal({"destroyed"}), m_Journal);
    // No Show call reaches the new look, yet it receives text at once, because being enabled
    // belongs to the console and not to the look.
    EXPECT_TRUE(m_Second.empty());
    Type("a");
    EXPECT_EQ(TJournal({"TextChanged(a)"}), m_Second);
}

TEST_F(ConsoleTest, ChangeLookRejectsNullAndKeepsTheLook)
{
    try
    {
        Console().ChangeLook(nullptr);
        FAIL() << "no exception";
    }
    catch (const CAssertException& e)
    {
        EXPECT_EQ(0u, std::string(e.what()).find("Unsatisfied condition\n\nNewLook != NULL\nOrnaConsole ("));
    }
    Type("a");
    // The journal holds no "destroyed" entry, so the refusal came before the old look was deleted.
    EXPECT_EQ(TJournal({"TextChanged(a)"}), m_Journal);
}

TEST_F(ConsoleTest, HandingOverTheCurrentLookAgainKeepsIt)
{
    // Deleting the current look before storing the new pointer would leave the console with a
    // dangling one, as both are the same object here.
    Console().ChangeLook(m_pLook);
    Type("a");
    EXPECT_EQ(TJournal({"TextChanged(a)"}), m_Journal);
}

TEST_F(ConsoleTest, DestroyingTheConsoleDeletesTheLook)
{
    CConsole::Destroy();
    EXPECT_EQ(TJournal({"destroyed"}), m_Journal);
}

TEST_F(ConsoleTest, LookMayReRegisterItsCommandsWhenReplaced)
{
    Console().ChangeLook(new CReRegisteringLook(m_Journal));
    // The re-registering look is deleted inside this call, so RegisterCommand is entered while
    // ChangeLook is still running.
    Console().ChangeLook(new CRecordingLook(m_Second));
    Type("clear");
    m_Second.clear();
    Console().SendChar('\n');
    EXPECT_EQ(TJournal({"CommandCalled()", "TextChanged()"}), m_Second);
}

TEST_F(ConsoleTest, LookMayReRegisterItsCommandsWhenTheConsoleGoes)
{
    Console().ChangeLook(new CReRegisteringLook(m_Second));
    // The look's destructor asks for CConsole::Instance() while the console is being destroyed.
    // The fixture then calls Destroy once more.
    CConsole::Destroy();
    EXPECT_EQ(TJournal({"destroyed"}), m_Second);
}

TEST_F(ConsoleTest, CommandMayReplaceItselfWhileRunning)
{
    CSelfReplacingFunction::ms_Destroyed = false;
    Console().RegisterCommand("self", Console::CFunctor(new CSelfReplacingFunction), "original");
    EXPECT_EQ("CommandCalled(ran)", Answer("self"));
    // The function outlived its own Execute, which answered "ran", and was deleted once the call
    // was over.
    EXPECT_TRUE(CSelfReplacingFunction::ms_Destroyed);
    EXPECT_EQ("CommandCalled([ x])", Answer("self x"));
    EXPECT_EQ("CommandCalled(replaced)", Answer("help self"));
}

TEST_F(ConsoleTest, CommandMayChangeTheLook)
{
    struct CLookSwitch
    {
        TJournal* m_pJournal;
        std::string Switch() const
        {
            CConsole::Instance().ChangeLook(new CRecordingLook(*m_pJournal));
            return "switched";
        }
    };
    const CLookSwitch lookSwitch{&m_Second};
    Console().RegisterCommand("look", Console::Bind(&CLookSwitch::Switch, lookSwitch), "");
    const TJournal first = Submit("look");
    // The answer and the emptied line go to the look in place after the command returned. A look
    // pointer fetched before the call would be dangling by then.
    EXPECT_EQ(TJournal({"destroyed"}), first);
    EXPECT_EQ(TJournal({"CommandCalled(switched)", "TextChanged()"}), m_Second);
}
