// The services the engine takes from the platform: a millisecond timer, the configuration dialog shown before
// start-up and the error dialog of the terminate handler.
//
// The engine declares these interfaces; the platform services library implements them and is the only one that
// creates and deletes their objects, through the functions CPlatformManager resolves.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CTimer
{
public:
    virtual ~CTimer() = default;

    // Milliseconds, as a 32-bit count that only grows (it wraps after about 49 days); callers use differences.
    virtual unsigned long GetTime() = 0;
};

class ORNA_EXPORT IConfigDialog
{
public:
    virtual ~IConfigDialog() = default;

    // Lets the user choose a render system and its options. True when the user confirmed: a render system is
    // then active in the root with its options set. False when the user cancelled.
    virtual bool Show() = 0;
};

class ORNA_EXPORT IErrorDialog
{
public:
    virtual ~IErrorDialog() = default;

    // Shows the message to the user and returns when the user has seen it.
    virtual void Show(const std::string& message) = 0;
};

} // namespace Orna

// The six functions a platform services library exports (plain C names).
extern "C" {
typedef void (*TCreateTimer)(Orna::CTimer** result);
typedef void (*TCreateConfigDialog)(Orna::IConfigDialog** result);
typedef void (*TCreateErrorDialog)(Orna::IErrorDialog** result);
typedef void (*TDestroyTimer)(Orna::CTimer* timer);
typedef void (*TDestroyConfigDialog)(Orna::IConfigDialog* dialog);
typedef void (*TDestroyErrorDialog)(Orna::IErrorDialog* dialog);
}
