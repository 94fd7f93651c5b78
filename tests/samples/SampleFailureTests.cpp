// A sample whose medium is missing: the failure in its start-up ends the program with the error report on its
// standard error, exit status 0 and the engine shut down.
#include "SampleRun.h"

#include <ostream>
#include <string>

namespace Orna::Tests {

namespace {

const double RUN_SECONDS = 20;

// One case of the parameterised test: the sample to start and the single file taken away from it.
struct TMissingMedium
{
    const char* Program;
    // Needed for the log check, where the title is part of a milestone entry.
    const char* Title;
    const char* File; // removed from the program's directory
    const char* Name; // the name the program asks for
};

// Returns an assertion result instead of a bool, so that a failed expectation prints the text that
// was searched.
testing::AssertionResult Contains(const std::string& text, const std::string& part)
{
    if (text.find(part) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" does not contain \"" << part << "\"";
}

// GoogleTest finds this overload through the parameter's namespace and uses it to describe a
// failing case; without it the struct would be printed as raw bytes.
void PrintTo(const TMissingMedium& medium, std::ostream* out)
{
    *out << medium.Program << " without " << medium.File;
}

class MissingMediumTest : public testing::TestWithParam<TMissingMedium>
{
};

TEST_P(MissingMediumTest, EndsTheSampleWithTheErrorReportAndTheEngineShutDown)
{
    const TMissingMedium& medium = GetParam();
    // The file is removed from this run's copy of the directory. A path that does not exist there
    // makes the constructor throw, so a misspelt case cannot pass by accident.
    CSampleRun run(medium.Program, {medium.File});
    // Reading the report only after the end makes sure that it is complete.
    ASSERT_TRUE(run.WaitForExit(RUN_SECONDS)) << "the sample still runs";
    EXPECT_EQ(run.ExitStatus(), 0);

    const std::string report = run.StandardError();
    EXPECT_TRUE(Contains(report, "Orna Exception"));
    // The expected text stops right after "Line: ", which leaves the line number open, so the
    // check survives edits to the engine's source.
    const std::string failure = "EXCEPTION CLoadingFailed in CMediaManager::FindMedia\nError in the load of '" +
                                std::string(medium.Name) +
                                "'\nFile not found in the research directories\nFile: 'OrnaMediaManager' Line: ";
    EXPECT_TRUE(Contains(report, failure));
    EXPECT_TRUE(IsCompleteLog(run.LogLines(), medium.Title));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, MissingMediumTest,
    testing::Values(TMissingMedium{"CubeDemo", "ORNA Sample: RotateCube", "Fonts/Atarian.ttf", "Atarian.ttf"},
                    TMissingMedium{"TextureDemo", "ORNA Sample: TextureMapping", "Textures/wall.bmp", "wall.bmp"},
                    TMissingMedium{"ModelDemo", "ORNA Sample: ModelLoader", "Models/newcyb.md2", "newcyb.md2"},
                    TMissingMedium{"ModelDemo", "ORNA Sample: ModelLoader", "Textures/ConsoleBG.jpg", "ConsoleBG.jpg"},
                    TMissingMedium{"ShaderDemo", "ORNA Sample: CgShaders", "Textures/tekkblade.pcx", "tekkblade.pcx"},
                    TMissingMedium{"ShaderDemo", "ORNA Sample: CgShaders", "Shaders/negative.pcg", "negative.pcg"}),
    [](const testing::TestParamInfo<TMissingMedium>& info) {
        // GoogleTest does not accept dots in test names: "Atarian.ttf" for CubeDemo gives
        // "CubeDemoWithoutAtarian_ttf". Program and medium together have to be unique among the
        // cases.
        std::string name = std::string(info.param.Program) + "Without" + info.param.Name;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

} // namespace

} // namespace Orna::Tests
