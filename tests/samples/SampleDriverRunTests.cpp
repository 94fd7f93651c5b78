// The run command's photograph of a sample on a machine without a display server: the driver's "run" starts the
// sample on the headless window layer, asks it for a picture and ends it, and the sample shuts down cleanly.
#include "OrnaTestLog.h"
#include "OrnaTestProcess.h"
#include "SampleRun.h"
#include "SampleScreen.h"

#include <Orna/OrnaImagesLoader.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace Orna::Tests {

namespace {

namespace fs = std::filesystem;

const char* const TITLE = "ORNA Sample: RotateCube";

// The driver's "run" in a copy of the program's working directory.
class CHeadlessRun
{
public:
    explicit CHeadlessRun(const std::string& program) : m_Directory(CopyWorkingDirectory(program, m_Scratch.Path()))
    {
        fs::current_path(m_Directory);
        SkipLeakChecksOfSamples();
    }

    TProgramResult Run(const std::string& program, const std::string& title)
    {
        return RunProgram(ORNA_SAMPLE_DRIVER, {"run", program, title, "1", "picture.png"});
    }

    const std::string& Directory() const { return m_Directory; }

private:
    CScratchDirectory m_Scratch;
    std::string m_Directory;
};

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

} // namespace

TEST(SampleDriverRunTest, PhotographsTheSampleOnTheHeadlessLayerAndEndsIt)
{
    CHeadlessRun run("CubeDemo");
    const TProgramResult result = run.Run(SampleProgram("CubeDemo"), TITLE);
    ASSERT_EQ(0, result.ExitStatus) << result.Output;

    CLogCapture log;
    const std::unique_ptr<CImage> picture(CImagesLoader().LoadFromFile("picture.png"));
    EXPECT_TRUE(ShowsCubeDemo(CFrame(*picture)));
    EXPECT_FALSE(fs::exists(std::string(TITLE) + ".png")) << "the sample's own picture is left behind";
    const std::vector<std::string> lines = ReadLines("orna.log");
    EXPECT_TRUE(IsCompleteLog(lines, TITLE));
    EXPECT_TRUE(Contains(lines, "Window layer Headless started"));
    EXPECT_TRUE(Contains(lines, "Picture of the window 'ORNA Sample: RotateCube' saved as"));
}

TEST(SampleDriverRunTest, ProgramThatEndsBeforeItsWindowComesUp_FailsTheRun)
{
    CHeadlessRun run("CubeDemo");
    const TProgramResult result = run.Run("/bin/true", TITLE);
    EXPECT_EQ(1, result.ExitStatus);
    EXPECT_EQ("OrnaSampleDriver: /bin/true ended before its window \"ORNA Sample: RotateCube\" came up\n",
              result.Output);
    EXPECT_FALSE(fs::exists("picture.png"));
}

} // namespace Orna::Tests
