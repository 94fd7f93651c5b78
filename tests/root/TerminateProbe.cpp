// A program that builds the engine and lets a failure escape main, for the terminate handler's tests:
//   TerminateProbe engine    an engine exception raised the engine's way
//   TerminateProbe standard  a standard exception
//   TerminateProbe none      std::terminate without any exception
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRoot.h>

#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    Orna::CRoot::Instance();
    if (mode == "engine")
        ORNA_THROW(Orna::CLoadingFailed("lost.bmp", "Gone", "CProbe::Run"));
    if (mode == "standard")
        throw std::runtime_error("plain failure");
    std::terminate();
}
