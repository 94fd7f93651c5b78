// ORNA_EXPORT marks what a library of the engine exports, and nothing else: in the engine library its public
// classes and functions, in a plug-in or a platform services library the plain functions the engine looks up.
//
// Every library is built with its symbols hidden by default, so a class or function of a public header carries the
// macro, and internal helpers (decoders, readers, file-local code) do not.
#pragma once

#define ORNA_EXPORT __attribute__((visibility("default")))
