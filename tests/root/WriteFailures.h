// Conditions under which every file write of a process fails, for the child process of a test
// (Tests::RunInChildProcess): imposed on the test process itself they would stop it writing its own files.
// Each returns the empty string, or why the condition cannot be set up here.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

namespace Orna::Tests {

// No file may grow beyond `bytes`: a write past the limit fails with EFBIG. SIGXFSZ, which the system sends
// with that failure and which would end the process, is ignored, as a program that wants to see the failure
// does.
std::string LimitFileSize(rlim_t bytes);

// Mounts a file system of a few pages on the new folder `folder` of the working directory, in a mount namespace
// of the process's own (a user namespace too when the process is not root), copies `keptFiles` of the working
// directory into it, makes it the working directory and fills it up: writes there fail with ENOSPC.
std::string MountFullDevice(const std::string& folder, const std::vector<std::string>& keptFiles);

} // namespace Orna::Tests
