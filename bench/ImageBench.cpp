// Whole-image copies through CImage::CopyImage, against memcpy of the source's bytes.
//
// Each benchmark reports items_per_second in pixels; nanoseconds per pixel are 1e9 / items_per_second.
#include <Orna/OrnaImage.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Orna;

namespace {

const CVector2<int> SIZE(1024, 1024);

CImage Source(const CVector2<int>& size, TPixelFormat format)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size.x) * size.y * GetBytesPerPixel(format));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + i / 4096);
    return CImage(size, format, bytes.data());
}

void SetPixelsProcessed(benchmark::State& state, const CVector2<int>& size)
{
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size.x) * size.y);
}

void CopyImage(benchmark::State& state, TPixelFormat from, TPixelFormat to, CVector2<int> sourceSize)
{
    const CImage source = Source(sourceSize, from);
    CImage destination(SIZE, to);
    for (auto _ : state)
    {
        destination.CopyImage(source);
        benchmark::DoNotOptimize(destination.GetData());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, SIZE);
}

void Memcpy(benchmark::State& state, TPixelFormat format)
{
    const CImage source = Source(SIZE, format);
    std::vector<unsigned char> destination(static_cast<std::size_t>(SIZE.x) * SIZE.y * GetBytesPerPixel(format));
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.GetData(), destination.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, SIZE);
}

// The same conversion through the run-time ConvertPixel, which switches on both formats at every pixel.
void PixelByPixel(benchmark::State& state, TPixelFormat from, TPixelFormat to)
{
    const CImage source = Source(SIZE, from);
    std::vector<unsigned char> destination(static_cast<std::size_t>(SIZE.x) * SIZE.y * GetBytesPerPixel(to));
    const std::size_t pixels = static_cast<std::size_t>(SIZE.x) * SIZE.y;
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < pixels; ++i)
            ConvertPixel(from, source.GetData() + i * GetBytesPerPixel(from), to,
                         destination.data() + i * GetBytesPerPixel(to));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    SetPixelsProcessed(state, SIZE);
}

} // namespace

BENCHMARK_CAPTURE(Memcpy, Bytes1, PXF_L8);
BENCHMARK_CAPTURE(Memcpy, Bytes3, PXF_R8G8B8);
BENCHMARK_CAPTURE(Memcpy, Bytes4, PXF_A8R8G8B8);

BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A8R8G8B8, PXF_A8R8G8B8, PXF_A8R8G8B8, SIZE);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_R8G8B8, PXF_A8R8G8B8, PXF_R8G8B8, SIZE);
BENCHMARK_CAPTURE(CopyImage, R8G8B8_to_A8R8G8B8, PXF_R8G8B8, PXF_A8R8G8B8, SIZE);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A8L8, PXF_A8R8G8B8, PXF_A8L8, SIZE);
BENCHMARK_CAPTURE(CopyImage, L8_to_A8R8G8B8, PXF_L8, PXF_A8R8G8B8, SIZE);
BENCHMARK_CAPTURE(CopyImage, A8R8G8B8_to_A4R4G4B4, PXF_A8R8G8B8, PXF_A4R4G4B4, SIZE);
BENCHMARK_CAPTURE(CopyImage, Rescale_A8R8G8B8_1000x600, PXF_A8R8G8B8, PXF_A8R8G8B8, CVector2<int>(1000, 600));
BENCHMARK_CAPTURE(CopyImage, Rescale_R8G8B8_to_A8R8G8B8_1000x600, PXF_R8G8B8, PXF_A8R8G8B8, CVector2<int>(1000, 600));

BENCHMARK_CAPTURE(PixelByPixel, A8R8G8B8_to_R8G8B8, PXF_A8R8G8B8, PXF_R8G8B8);
BENCHMARK_CAPTURE(PixelByPixel, R8G8B8_to_A8R8G8B8, PXF_R8G8B8, PXF_A8R8G8B8);
