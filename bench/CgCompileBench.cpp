// The Cg compiler on a large program (about 200 KiB in two files, with macros, conditionals and an include, as
// real shader libraries are written): the preprocessor alone and the whole compile, each against one scan of
// the same bytes (what any compiler must at least do), with the cost per KiB of source in "us_per_KiB".
#include "CgCompiler.h"
#include "CgPreprocessor.h"
#include "OrnaBench.h"

#include <chrono>
#include <map>
#include <string>

using namespace Orna::Cg;

namespace {

const int FUNCTIONS = 500;

const char* const HEADER = "// Shared lighting helpers.\n"
                           "#pragma once\n"
                           "#define LEVEL 2\n"
                           "#define SATURATE(x) clamp(x, 0.0, 1.0)\n"
                           "#define LAMBERT(n, l) SATURATE(dot(n, l))\n"
                           "#define BLEND(a, b, t) lerp(a, b, t)\n"
                           "#define SCALE_OF(i) (0.5 + 0.001 * (i))\n"
                           "#define CAT(a, b) a##b\n"
                           "#define SHADE(i) CAT(shade, i)\n";

std::string Function(int index)
{
    const std::string i = std::to_string(index);
    return "// Shade number " + i +
           ": a diffuse term blended towards the colour, softened a few times.\n"
           "float3 SHADE(" +
           i +
           ")(float3 normal, float3 light, float4 color)\n"
           "{\n"
           "#if LEVEL > 1\n"
           "    float diffuse = LAMBERT(normalize(normal), light) * SCALE_OF(" +
           i +
           ");\n"
           "#else\n"
           "    float diffuse = 0.5;\n"
           "#endif\n"
           "    float3 result = BLEND(color.rgb, float3(diffuse, diffuse, diffuse), 0.25);\n"
           "    for (int step = 0; step < 4; step++)\n"
           "    {\n"
           "        result = result * 0.75 + SATURATE(result.zyx) * 0.25;\n"
           "    }\n"
           "    return result;\n"
           "}\n\n";
}

std::string Program()
{
    std::string program = "#include \"lighting.cgh\"\n\n";
    for (int i = 0; i < FUNCTIONS; ++i)
        program += Function(i);
    program += "float4 main(float3 normal : TEXCOORD0, float4 color : COLOR0, uniform float3 Light) : COLOR\n{\n"
               "    float3 sum = SHADE(0)(normal, Light, color);\n";
    for (int i = 1; i < FUNCTIONS; i += 50)
        program += "    sum += SHADE(" + std::to_string(i) + ")(normal, Light, color);\n";
    return program + "    return float4(sum, 1);\n}\n";
}

class CMemoryFiles : public ISourceFiles
{
public:
    bool Read(const std::string& path, std::string& source) const override
    {
        auto found = m_Files.find(path);
        if (found == m_Files.end())
            return false;
        source = found->second;
        return true;
    }

    std::map<std::string, std::string> m_Files = {{"lighting.cgh", HEADER}};
};

// What every compiler does at least: one look at each byte, here counting where words start.
size_t ScanOnce(const std::string& source)
{
    size_t words = 0;
    bool space = true;
    for (char c : source)
    {
        bool isSpace = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        words += space && !isSpace;
        space = isSpace;
    }
    return words;
}

// Times `engine` against ScanOnce of the program, and reports the engine's microseconds per KiB of source.
template <class TEngine>
void AgainstOneScan(benchmark::State& state, double target, const std::string& program, TEngine&& engine)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    const std::string source = program + HEADER;
    Orna::Bench::MeasureAgainstLimit(
        state, target,
        [&] {
            const Clock::time_point start = Clock::now();
            engine();
            engineTime += Clock::now() - start;
        },
        [&] { benchmark::DoNotOptimize(ScanOnce(source)); });
    const double kibibytes = static_cast<double>(source.size()) / 1024.0;
    state.counters["us_per_KiB"] = std::chrono::duration<double, std::micro>(engineTime).count() /
                                   static_cast<double>(state.iterations()) / kibibytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void Preprocess(benchmark::State& state)
{
    const std::string program = Program();
    const CMemoryFiles files;
    AgainstOneScan(state, 100, program, [&] {
        CSourceMap sources;
        benchmark::DoNotOptimize(CPreprocessor::Run("shader.pcg", program, files, sources).size());
    });
}

void Compile(benchmark::State& state)
{
    const std::string program = Program();
    const CMemoryFiles files;
    AgainstOneScan(state, 250, program, [&] {
        benchmark::DoNotOptimize(
            CCompiler::Compile("shader.pcg", program, CG_PROFILE_GLSLF, "main", files).Glsl.size());
    });
}

} // namespace

BENCHMARK(Preprocess)->Unit(benchmark::kMillisecond);
BENCHMARK(Compile)->Unit(benchmark::kMillisecond);
