// Whole-image copies through CImage::CopyImage into 4096 x 4096 images, each against memcpy of the same bytes in the
// same run (bench/support/OrnaBench.h): the bytes of the larger of the two images, which any copy has to stream.
//
// Each benchmark also reports the engine's own time per pixel (ns_per_pixel). The rescaling copies and the
// pixel-by-pixel conversions report their ratio without a target: they show what the whole-image runs save; so
// does the luminance of a grey image, which every pixel of takes the luminance runs' slow path.
#include "OrnaBench.h"

#include <Orna/OrnaImage.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using namespace Orna;

namespace {

const CVector2<int> SIZE(4096, 4096);
// A source that the copy rescales to SIZE, about as much smaller as a 1000 x 600 picture is than 1024 x 1024.
const CVector2<int> RESCALED(4000, 2400);
// The ratio of a benchmark that has no target.
constexpr double NO_TARGET = 0;

std::size_t PixelCount(const CVector2<int>& size)
{
    return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
}

std::size_t ImageBytes(const CVector2<int>& size, TPixelFormat format)
{
    return PixelCount(size) * GetBytesPerPixel(format);
}

CImage Source(const CVector2<int>& size, TPixelFormat format)
{
    std::vector<unsigned char> bytes(ImageBytes(size, format));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + i / 4096);
    return CImage(size, format, bytes.data());
}

// Opaque greys, every one a colour whose weighted sum 100 divides: the luminance runs' slowest case.
CImage GreySource(const CVector2<int>& size)
{
    std::vector<unsigned char> bytes(ImageBytes(size, PXF_A8R8G8B8));
    for (std::size_t i = 0; i < bytes.size(); i += 4)
    {
        const unsigned char grey = static_cast<unsigned char>(i / 4 * 131 + i / 16384);
        bytes[i] = bytes[i + 1] = bytes[i + 2] = grey;
        bytes[i + 3] = 0xFF;
    }
    return CImage(size, PXF_A8R8G8B8, bytes.data());
}

// memcpy of the larger image's bytes.
class CMemcpyLimit
{
public:
    CMemcpyLimit(std::size_t sourceBytes, std::size_t destinationBytes)
        : m_Source(std::max(sourceBytes, destinationBytes), 0x5A), m_Destination(m_Source.size())
    {
    }

    void operator()()
    {
        std::memcpy(m_Destination.data(), m_Source.data(), m_Source.size());
        benchmark::DoNotOptimize(m_Destination.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<unsigned char> m_Source;
    std::vector<unsigned char> m_Destination;
};

template <class TEngine>
void MeasureAgainstMemcpy(benchmark::State& state, double target, TEngine&& engine, CMemcpyLimit& limit)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    const auto timedEngine = [&] {
        const Clock::time_point start = Clock::now();
        engine();
        engineTime += Clock::now() - start;
    };
    Bench::MeasureAgainstLimit(state, target, timedEngine, limit);
    if (target == NO_TARGET)
        state.counters.erase("target");
    const double pixels = static_cast<double>(state.iterations()) * static_cast<double>(PixelCount(SIZE));
    state.counters["ns_per_pixel"] =
        pixels > 0 ? std::chrono::duration<double, std::nano>(engineTime).count() / pixels : 0;
}

void Copy(benchmark::State& state, const CImage& source, TPixelFormat to, double target)
{
    CImage destination(SIZE, to);
    CMemcpyLimit limit(ImageBytes(source.GetSize(), source.GetFormat()), ImageBytes(SIZE, to));
    MeasureAgainstMemcpy(
        state, target,
        [&] {
            destination.CopyImage(source);
            benchmark::DoNotOptimize(destination.GetData());
            benchmark::ClobberMemory();
        },
        limit);
}

void CopyImage(benchmark::State& state, TPixelFormat from, TPixelFormat to, CVector2<int> sourceSize, double target)
{
    Copy(state, Source(sourceSize, from), to, target);
}

void CopyGreys(benchmark::State& state, TPixelFormat to)
{
    Copy(state, GreySource(SIZE), to, NO_TARGET);
}

// The same conversion through the run-time ConvertPixel, which switches on both formats at every pixel: what the
// whole-image runs save.
void PixelByPixel(benchmark::State& state, TPixelFormat from, TPixelFormat to)
{
    const CImage source = Source(SIZE, from);
    std::vector<unsigned char> destination(ImageBytes(SIZE, to));
    CMemcpyLimit limit(ImageBytes(SIZE, from), destination.size());
    MeasureAgainstMemcpy(
        state, NO_TARGET,
        [&] {
            const unsigned char* src = source.GetData();
            unsigned char* dest = destination.data();
            for (std::size_t i = 0; i < PixelCount(SIZE); ++i)
                ConvertPixel(from, src + i * GetBytesPerPixel(from), to, dest + i * GetBytesPerPixel(to));
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        },
        limit);
}

void Conversion(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A1R5G5B5, PXF_A8R8G8B8, PXF_A1R5G5B5, SIZE, 1.0)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_L8, PXF_A8R8G8B8, PXF_L8, SIZE, 1.5)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, R8G8B8_to_A8R8G8B8, PXF_R8G8B8, PXF_A8R8G8B8, SIZE, 1.1)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_R8G8B8, PXF_A8R8G8B8, PXF_R8G8B8, SIZE, 1.1)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A8R8G8B8, PXF_A8R8G8B8, PXF_A8R8G8B8, SIZE, 1.1)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A8L8, PXF_A8R8G8B8, PXF_A8L8, SIZE, 1.5)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A4R4G4B4, PXF_A8R8G8B8, PXF_A4R4G4B4, SIZE, 1.0)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, L8_to_A8R8G8B8, PXF_L8, PXF_A8R8G8B8, SIZE, 1.1)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyGreys, A8R8G8B8_to_L8, PXF_L8)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, Rescale_A8R8G8B8, PXF_A8R8G8B8, PXF_A8R8G8B8, RESCALED, NO_TARGET)->Apply(Conversion);
BENCHMARK_CAPTURE(CopyImage, Rescale_R8G8B8_to_A8R8G8B8, PXF_R8G8B8, PXF_A8R8G8B8, RESCALED, NO_TARGET)
    ->Apply(Conversion);

BENCHMARK_CAPTURE(PixelByPixel, A8R8G8B8_to_R8G8B8, PXF_A8R8G8B8, PXF_R8G8B8)->Apply(Conversion);
BENCHMARK_CAPTURE(PixelByPixel, R8G8B8_to_A8R8G8B8, PXF_R8G8B8, PXF_A8R8G8B8)->Apply(Conversion);
