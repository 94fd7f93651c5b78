// The engine as the model benchmarks run it: the root with the OpenGL render system active and its main window
// open (640 x 480, 32-bit colour), brought up by the first call and kept until the program ends.
#pragma once

namespace Orna {

class IRenderSystem;

namespace Bench {

IRenderSystem& OpenModelBenchEngine();

} // namespace Bench
} // namespace Orna
