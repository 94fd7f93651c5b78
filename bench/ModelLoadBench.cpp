// Loading MD2 and MDL files into drawable models: the media manager's load, from the file to a model with its
// buffers (and, for MDL, its skin texture) on the OpenGL render system, then its release.
//
// Beside it, in the same run: a plain read of the same bytes (the counter "ratio_to_read", for the record), when
// assimp was found at build time its import of the same file without post-processing (the ratio, with its
// target for the player layout and the large model), and for the player layout the same model with its first
// frame only, which weighs what keeping every frame costs.
#include "BenchModels.h"
#include "OrnaBench.h"
#include "OrnaBenchEngine.h"

#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaSmartPtr.h>

#ifdef ORNA_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orna;
using namespace Orna::Bench;

namespace {

const char* const SIZE_NAMES[] = {"small", "player", "large"};

// The MD2 file with the end mark of an empty GL command list after its frames, as exporters write it: assimp
// refuses a file whose command offset is its end.
std::vector<unsigned char> WithCommandList(std::vector<unsigned char> bytes)
{
    const std::int32_t end = static_cast<std::int32_t>(bytes.size()) + 4;
    bytes.resize(bytes.size() + 4, 0);
    return Tests::Patched(Tests::Patched(bytes, Tests::CMD2File::NUM_GLCMDS, 1), Tests::CMD2File::OFS_END, end);
}

// Writes the file and returns its name.
std::string ModelFile(const std::string& format, TModelSize size, unsigned int frames = 0)
{
    const std::string name =
        std::string(SIZE_NAMES[size]) + (frames ? "-" + std::to_string(frames) : "") + "." + format;
    Tests::SaveBytes(name, format == "md2" ? WithCommandList(BenchMD2(size, frames).Bytes())
                                           : BenchMDL(size, frames).Bytes());
    return name;
}

void LoadModel(const std::string& file)
{
    CSmartPtr<CModel, CResourcePolicy> model(CMediaManager::Instance().LoadMediaFromFile<CModel>(CFile(file)));
    benchmark::DoNotOptimize(model.Get());
}

void ReadBytes(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(stream.tellg()));
    stream.seekg(0);
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
}

void LoadAgainstRead(benchmark::State& state, const char* format, TModelSize size)
{
    CBenchEngine::Instance();
    const std::string file = ModelFile(format, size);
    MeasureAgainstLimit(
        state, 0, [&] { LoadModel(file); }, [&] { ReadBytes(file); });
    state.counters["ratio_to_read"] = state.counters["ratio"];
    state.counters.erase("ratio");
    state.counters.erase("target");
}

void AllFramesAgainstFrameZero(benchmark::State& state, const char* format)
{
    CBenchEngine::Instance();
    const std::string all = ModelFile(format, MODEL_PLAYER), first = ModelFile(format, MODEL_PLAYER, 1);
    MeasureAgainstLimit(
        state, 2, [&] { LoadModel(all); }, [&] { LoadModel(first); });
}

#ifdef ORNA_BENCH_ASSIMP
void ImportWithAssimp(const std::string& file)
{
    // One importer for every import, as a program that loads many files keeps it: its set-up is not the import.
    static Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file, 0);
    if (!scene)
        throw std::runtime_error("assimp does not import " + file + ": " + importer.GetErrorString());
    benchmark::DoNotOptimize(scene);
}

void LoadAgainstAssimp(benchmark::State& state, const char* format, TModelSize size, double target)
{
    CBenchEngine::Instance();
    const std::string file = ModelFile(format, size);
    MeasureAgainstLimit(
        state, target, [&] { LoadModel(file); }, [&] { ImportWithAssimp(file); });
    if (target == 0)
    {
        state.counters["ratio_to_assimp"] = state.counters["ratio"];
        state.counters.erase("ratio");
        state.counters.erase("target");
    }
}
#endif

} // namespace

BENCHMARK_CAPTURE(LoadAgainstRead, MD2Small, "md2", MODEL_SMALL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstRead, MD2Player, "md2", MODEL_PLAYER)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstRead, MD2Large, "md2", MODEL_LARGE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstRead, MDLSmall, "mdl", MODEL_SMALL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstRead, MDLPlayer, "mdl", MODEL_PLAYER)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstRead, MDLLarge, "mdl", MODEL_LARGE)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(AllFramesAgainstFrameZero, MD2Player, "md2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AllFramesAgainstFrameZero, MDLPlayer, "mdl")->Unit(benchmark::kMicrosecond);

#ifdef ORNA_BENCH_ASSIMP
BENCHMARK_CAPTURE(LoadAgainstAssimp, MD2Small, "md2", MODEL_SMALL, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstAssimp, MD2Player, "md2", MODEL_PLAYER, 0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstAssimp, MD2Large, "md2", MODEL_LARGE, 0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstAssimp, MDLSmall, "mdl", MODEL_SMALL, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstAssimp, MDLPlayer, "mdl", MODEL_PLAYER, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadAgainstAssimp, MDLLarge, "mdl", MODEL_LARGE, 0)->Unit(benchmark::kMicrosecond);
#endif
