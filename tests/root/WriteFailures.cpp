/*
 * Puts the calling process, for the rest of its life, in a state where its file writes fail,
 * through a resource limit or a full tmpfs. For the tmpfs the steps build on each other: read the
 * kept files, enter a private mount namespace, mount, change directory, write the files back, fill
 * the rest. The first step that fails ends the sequence, and its text is the result.
 */
#include "WriteFailures.h"

#include "OrnaTestFiles.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Orna::Tests {

namespace {

// The kept files have to fit in here, as they are written before the filling.
constexpr const char* DEVICE_SIZE = "size=64k";

std::string SystemError(const std::string& call)
{
    return call + ": " + std::strerror(errno);
}

bool WriteProcFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    // The stream buffers the text, so the kernel's refusal may show only once the file is closed.
    file.close();
    return !file.fail();
}

// A mount namespace of this process's own, in which mounts are not shared with the rest of the system.
std::string EnterOwnMountNamespace()
{
    if (geteuid() == 0)
    {
        if (unshare(CLONE_NEWNS) != 0)
            return SystemError("unshare(CLONE_NEWNS)");
    }
    else
    {
        // Read before unshare: in the new user namespace the ids are unmapped until the maps are
        // written.
        const std::string uid = std::to_string(geteuid());
        const std::string gid = std::to_string(getegid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return SystemError("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        // An unprivileged process may write gid_map only after setgroups is denied. "0 1000 1"
        // makes user 1000 outside root inside.
        if (!WriteProcFile("/proc/self/setgroups", "deny") || !WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return "the user namespace's identity maps cannot be written";
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return SystemError("mount(MS_PRIVATE)");
    return "";
}

// Fills the working directory's file system until a write fails for want of space.
std::string FillUp()
{
    const int file = open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return SystemError("open(filler)");
    const char block[4096] = {};
    while (write(file, block, sizeof(block)) > 0)
        continue;
    const int error = errno;
    // Single bytes use up what a whole block may have left. The first loop's errno is kept, as
    // later calls can overwrite it.
    while (write(file, block, 1) > 0)
        continue;
    close(file);
    errno = error;
    return error == ENOSPC ? "" : SystemError("write(filler)");
}

} // namespace

std::string LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return SystemError("getrlimit");
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : SystemError("setrlimit");
}

std::string MountFullDevice(const std::string& folder, const std::vector<std::string>& keptFiles)
{
    std::map<std::string, std::string> kept;
    // Relative names lead into the new folder after chdir, so the contents are read now.
    for (const std::string& file : keptFiles)
        kept[file] = ReadFile(file);
    std::filesystem::create_directory(folder);
    if (std::string failure = EnterOwnMountNamespace(); !failure.empty())
        return failure;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, DEVICE_SIZE) != 0)
        return SystemError("mount(tmpfs)");
    if (chdir(folder.c_str()) != 0)
        return SystemError("chdir");
    for (const auto& [file, contents] : kept)
        WriteFile(file, contents);
    return FillUp();
}

} // namespace Orna::Tests
