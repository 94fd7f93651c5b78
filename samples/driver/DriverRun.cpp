/*
 * Runs a sample as a child process, photographs it and closes it, by means that depend on the
 * layer the sample came up on. WaitForWindow settles the layer once, and Photograph and End then
 * follow that answer, through X requests on one side and signals on the other. CProgram holds the
 * child from fork to exit. The waits for the window, the headless picture and the exit go through
 * WaitFor, so each has a time limit and notices through HasEnded that the program is gone.
 */
#include "DriverRun.h"
#include "DriverX11.h"

#include <Orna/OrnaImage.h>

#include <X11Remote.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Orna::Driver {

namespace {

namespace fs = std::filesystem;

using TClock = std::chrono::steady_clock;
using TDisplay = std::unique_ptr<Display, int (*)(Display*)>;

const double START_SECONDS = 30;
const double PICTURE_SECONDS = 10;
const double EXIT_SECONDS = 10;
const auto POLL_INTERVAL = std::chrono::milliseconds(50);

enum TLayer
{
    LAYER_NONE,
    LAYER_X11,
    LAYER_HEADLESS
};

// Owns the child process: an early return from RunAndPhotograph kills and collects it through the
// destructor.
class CProgram
{
public:
    explicit CProgram(const std::string& program)
    {
        m_Process = fork();
        if (m_Process == 0)
        {
            dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
            // execl returns only when it fails. _exit then leaves the child without running the
            // driver's exit handlers or flushing its copied stream buffers, and the driver sees a
            // program that ended with status 127.
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Kills a program that is still running.
    ~CProgram()
    {
        // Once waitpid has collected the child, its id may pass to another process, so an ended
        // program must not be signalled.
        if (m_Process > 0 && !m_Ended)
        {
            kill(m_Process, SIGKILL);
            waitpid(m_Process, nullptr, 0);
        }
    }

    bool Started() const { return m_Process > 0; }
    pid_t Process() const { return m_Process; }

    // Whether the program has ended; its exit status then, -1 when a signal ended it.
    bool HasEnded()
    {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs. A child can be collected only once,
        // hence m_Ended and the stored status for later calls.
        if (!m_Ended && waitpid(m_Process, &status, WNOHANG) == m_Process)
        {
            m_Ended = true;
            m_ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return m_Ended;
    }

    int ExitStatus() const { return m_ExitStatus; }

    // Whether the program catches `signal`, from the caught-signal mask of its status in /proc.
    bool Catches(int signal) const
    {
        std::ifstream status("/proc/" + std::to_string(m_Process) + "/status");
        std::string line;
        while (std::getline(status, line))
        {
            if (line.rfind("SigCgt:", 0) != 0)
                continue;
            unsigned long long mask = 0;
            std::istringstream(line.substr(7)) >> std::hex >> mask;
            // Signal n is bit n - 1 of the mask: SIGUSR1, 10 on x86 Linux, is bit 9, so a mask of
            // hexadecimal 200 gives true.
            return (mask >> (signal - 1)) & 1;
        }
        return false;
    }

private:
    pid_t m_Process = -1;
    bool m_Ended = false;
    int m_ExitStatus = -1;
};

// Polls `done` until it holds or `seconds` have passed.
template <class TDone>
bool WaitFor(double seconds, TDone done)
{
    const auto end = TClock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so a limit of zero still tests once and a
    // condition that comes true during the last sleep still counts.
    while (!done())
    {
        if (TClock::now() >= end)
            return false;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return true;
}

TDisplay OpenDisplay()
{
    return TDisplay(XOpenDisplay(nullptr), &XCloseDisplay);
}

// Whether the X window of that title shows a frame: anything but the black it is made with.
bool ShowsAFrame(Display* display, const std::string& title)
{
    CImage window;
    // FindWindow is asked first because ReadScreen reports a missing window on the standard error,
    // which would repeat at every poll.
    if (X11::FindWindow(display, title) == None || !ReadScreen(display, title, window))
        return false;
    const CVector2<int> size = window.GetSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if ((window.GetPixel(x, y).ToARGB() & 0xFFFFFF) != 0)
                return true;
    return false;
}

// The layer the program's window came up on, LAYER_NONE when it ended or did not come up in time.
TLayer WaitForWindow(CProgram& program, Display* display, const std::string& title)
{
    TLayer layer = LAYER_NONE;
    WaitFor(START_SECONDS, [&] {
        if (program.HasEnded())
            return true;
        // Without a display only the signal test is left. It also guards the later request for a
        // picture: SIGUSR1 ends a process that does not catch it.
        if (display && ShowsAFrame(display, title))
            layer = LAYER_X11;
        else if (program.Catches(SIGUSR1))
            layer = LAYER_HEADLESS;
        return layer != LAYER_NONE;
    });
    return layer;
}

// Asks the headless program for the picture of its next frame and moves it to `picture`.
bool PhotographHeadless(CProgram& program, const std::string& title, const std::string& picture)
{
    // A relative path, which names the same file for both programs because the child inherits the
    // driver's working directory.
    const fs::path written = title + ".png";
    kill(program.Process(), SIGUSR1);
    if (!WaitFor(PICTURE_SECONDS, [&] { return fs::exists(written) || program.HasEnded(); }) || !fs::exists(written))
    {
        std::cerr << "OrnaSampleDriver: the program wrote no picture \"" << written.string() << "\"\n";
        return false;
    }
    std::error_code error;
    fs::rename(written, picture, error);
    if (error)
    {
        // A rename cannot cross file systems, so the picture is copied and the original deleted;
        // from here `error` holds the result of the copy.
        fs::copy_file(written, picture, fs::copy_options::overwrite_existing, error);
        fs::remove(written);
    }
    if (error)
        std::cerr << "OrnaSampleDriver: the picture cannot be saved as " << picture << ": " << error.message() << "\n";
    return !error;
}

bool Photograph(TLayer layer, CProgram& program, Display* display, const std::string& title, const std::string& picture)
{
    if (layer == LAYER_X11)
        return Screenshot(display, picture, title) == 0;
    return PhotographHeadless(program, title, picture);
}

void End(TLayer layer, CProgram& program, Display* display)
{
    if (layer == LAYER_X11)
        Key(display, "Escape");
    else
        kill(program.Process(), SIGTERM);
}

} // namespace

int RunAndPhotograph(const std::string& program, const std::string& title, double seconds, const std::string& picture)
{
    const TDisplay display = OpenDisplay();
    // A picture left by an earlier run must not pass for this one's.
    std::error_code ignored;
    fs::remove(title + ".png", ignored);
    CProgram run(program);
    if (!run.Started())
    {
        std::cerr << "OrnaSampleDriver: " << program << " cannot be started\n";
        return 1;
    }
    const TLayer layer = WaitForWindow(run, display.get(), title);
    if (layer == LAYER_NONE)
    {
        std::cerr << "OrnaSampleDriver: " << program << (run.HasEnded() ? " ended" : " showed no window")
                  << " before its window \"" << title << "\" came up\n";
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const bool photographed = Photograph(layer, run, display.get(), title, picture);
    // The program is asked to end even when the picture failed; that failure shows in the final
    // result.
    End(layer, run, display.get());
    if (!WaitFor(EXIT_SECONDS, [&] { return run.HasEnded(); }))
    {
        std::cerr << "OrnaSampleDriver: " << program << " did not end\n";
        return 1;
    }
    if (run.ExitStatus() != 0)
        std::cerr << "OrnaSampleDriver: " << program << " ended with status " << run.ExitStatus() << "\n";
    return photographed && run.ExitStatus() == 0 ? 0 : 1;
}

} // namespace Orna::Driver
