// ORNA_EXPORT marks what the engine library exports: its public classes and functions, and nothing else.
//
// The engine is built with its symbols hidden by default, so a class or function of a public header carries the
// macro, and internal helpers (decoders, readers, file-local code) do not.
#pragma once

#define ORNA_EXPORT __attribute__((visibility("default")))
