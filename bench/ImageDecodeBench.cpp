// Loading a 1024 x 1024 picture of each format through CImagesLoader, against reading the same file's bytes and,
// where DevIL decodes the file right, against DevIL decoding it in the program as the loader once did.
//
// Each benchmark reports "ratio" (loader time / limit time) beside its "target" (see support/OrnaBench.h).
#include "ImageFileWriter.h"

#include <OrnaBench.h>

#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaLogger.h>

#include <IL/il.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const int SIDE = 1024;

// The loader writes an entry for each load; the benchmark keeps none of them.
class CSilentLogger : public ILogger
{
    void Write(const std::string&) override {}
};

// The loader: one for the whole run, as the engine keeps one.
CImagesLoader& Loader()
{
    static CImagesLoader loader;
    if (!ILogger::IsInstalled())
        ILogger::SetLogger(new CSilentLogger);
    return loader;
}

// 256 colours in blocks of 8 x 2 pixels, so that run-length layouts find runs as in a drawn picture.
TPicture Picture(bool translucent)
{
    TPicture picture;
    picture.Width = picture.Height = SIDE;
    for (std::uint32_t i = 0; i < 256; ++i)
        picture.Palette.push_back((translucent ? (i * 37 & 0xFF) << 24 : 0xFF000000u) | (i * 0x9E3779B1u & 0xFFFFFF));
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            picture.Indices.push_back((x / 8 * 7 + y / 2 * 13) % 256);
    return picture;
}

TBytes PseudoRandom(std::size_t size)
{
    TBytes bytes(size);
    std::uint32_t state = 12345;
    for (unsigned char& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

TBytes Dds(const char* code, std::size_t blockBytes)
{
    CDdsFile file(SIDE, SIDE);
    file.SetFourCC(code);
    file.Data = PseudoRandom(static_cast<std::size_t>(SIDE / 4) * (SIDE / 4) * blockBytes);
    return file.Bytes();
}

TBytes Argb()
{
    CDdsFile file(SIDE, SIDE);
    file.SetMasks(0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    file.Data = Picture(true).Bgra();
    return file.Bytes();
}

TBytes Raw()
{
    TBytes file;
    for (std::uint32_t value : {static_cast<std::uint32_t>(SIDE), static_cast<std::uint32_t>(SIDE), 1u})
        AppendLE(file, value, 4);
    file.insert(file.end(), {4, 1});
    const TBytes pixels = Picture(true).Bgra();
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

TBytes Text(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

// A picture of the format written by the loader itself, through DevIL.
TBytes SavedByTheLoader(const std::string& extension)
{
    const TBytes bgra = Picture(false).Bgra();
    const CImage image(CVector2<int>(SIDE, SIDE), PXF_A8R8G8B8, bgra.data());
    const std::string name = "bench-saved." + extension;
    Loader().SaveToFile(&image, name);
    std::ifstream stream(name, std::ios::binary);
    TBytes bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::filesystem::remove(name);
    return bytes;
}

// The whole file in one sized read, as the loader reads it.
TBytes ReadBytes(const std::string& path)
{
    TBytes bytes(static_cast<std::size_t>(std::filesystem::file_size(path)));
    std::ifstream stream(path, std::ios::binary);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// DevIL decoding the file in the program, as the loader did before it decoded files itself.
void DecodeWithDevILInProgram(const std::string& path)
{
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_ORIGIN_SET);
    if (!ilLoadImage(path.c_str()))
        std::abort();
    if (ilGetInteger(IL_IMAGE_FORMAT) != IL_BGRA || ilGetInteger(IL_IMAGE_TYPE) != IL_UNSIGNED_BYTE)
        ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE);
    const CImage image(CVector2<int>(ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT)), PXF_A8R8G8B8,
                       ilGetData());
    benchmark::DoNotOptimize(image.GetData());
    ilBindImage(0);
    ilDeleteImages(1, &name);
}

// The file, written once into the working directory for the benchmark's run.
class CBenchFile
{
public:
    CBenchFile(const std::string& name, const TBytes& bytes) : m_Path("bench-" + name) { SaveBytes(m_Path, bytes); }
    ~CBenchFile() { std::filesystem::remove(m_Path); }

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

void Load(const std::string& path)
{
    std::unique_ptr<CImage> image(Loader().LoadFromFile(path));
    benchmark::DoNotOptimize(image->GetData());
}

void AgainstRead(benchmark::State& state, const std::string& name, const std::function<TBytes()>& bytes, double target)
{
    const CBenchFile file(name, bytes());
    Bench::MeasureAgainstLimit(
        state, target, [&] { Load(file.Path()); },
        [&] {
            const TBytes read = ReadBytes(file.Path());
            benchmark::DoNotOptimize(read.data());
        });
}

void AgainstDevIL(benchmark::State& state, const std::string& name, const std::function<TBytes()>& bytes, double target)
{
    const CBenchFile file(name, bytes());
    Bench::MeasureAgainstLimit(
        state, target, [&] { Load(file.Path()); }, [&] { DecodeWithDevILInProgram(file.Path()); });
}

TBytes Bmp24()
{
    return CBmpFile(Picture(false), 24).Bytes();
}

TBytes Bmp8()
{
    return CBmpFile(Picture(false), 8).Bytes();
}

TBytes BmpRle8()
{
    CBmpFile file(Picture(false), 8);
    file.Compression = 1;
    return file.Bytes();
}

TBytes Tga32()
{
    CTgaFile file(Picture(true), 2, 32);
    file.AlphaBits = 8;
    return file.Bytes();
}

TBytes TgaRle24()
{
    return CTgaFile(Picture(false), 10, 24).Bytes();
}

TBytes Pcx24()
{
    return CPcxFile(Picture(false), 8, 3).Bytes();
}

TBytes Pcx8()
{
    return CPcxFile(Picture(false), 8, 1).Bytes();
}

TBytes SgiRle32()
{
    return CSgiFile(Picture(true), 4, 1, true).Bytes();
}

TBytes Sgi24()
{
    return CSgiFile(Picture(false), 3, 1, false).Bytes();
}

TBytes Ppm()
{
    return Text(PnmFile(Picture(false), 6));
}

TBytes Pgm()
{
    return Text(PnmFile(Picture(false), 5));
}

TBytes AsciiPpm()
{
    return Text(PnmFile(Picture(false), 3, 255, " "));
}

TBytes Dxt1()
{
    return Dds("DXT1", 8);
}

TBytes Dxt5()
{
    return Dds("DXT5", 16);
}

} // namespace

// The engine's decoders against one sized read of the file. A load reads the file into a block of its size, as the
// limit does, and writes the picture once into the 4 MB block that the CImage then keeps, so the ratios grow as the
// file shrinks: compressed files are read in a fraction of the time their pixels take to write.
BENCHMARK_CAPTURE(AgainstRead, BMP_24, "24.bmp", Bmp24, 10.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, BMP_8, "8.bmp", Bmp8, 25.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, BMP_RLE8, "rle8.bmp", BmpRle8, 150.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, TGA_32, "32.tga", Tga32, 10.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, TGA_RLE24, "rle24.tga", TgaRle24, 80.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, PCX_24, "24.pcx", Pcx24, 80.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, PCX_8, "8.pcx", Pcx8, 100.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, SGI_RLE32, "rle32.sgi", SgiRle32, 80.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, SGI_24, "24.sgi", Sgi24, 20.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, PPM, "ppm.pnm", Ppm, 10.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, PGM, "pgm.pnm", Pgm, 25.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, PPM_ASCII, "ascii.pnm", AsciiPpm, 30.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, DDS_DXT1, "dxt1.dds", Dxt1, 100.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, DDS_DXT5, "dxt5.dds", Dxt5, 80.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, DDS_A8R8G8B8, "argb.dds", Argb, 10.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRead, RAW, "bgra.raw", Raw, 10.0)->Unit(benchmark::kMillisecond);

// The engine's decoders against DevIL on the files DevIL decodes right: at most as long. DevIL in its child process
// against DevIL in the program: the process, its copy-on-write faults and the shared block cost up to about three
// times the decoding.
BENCHMARK_CAPTURE(AgainstDevIL, BMP_24, "24.bmp", Bmp24, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, BMP_8, "8.bmp", Bmp8, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, BMP_RLE8, "rle8.bmp", BmpRle8, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, TGA_32, "32.tga", Tga32, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, TGA_RLE24, "rle24.tga", TgaRle24, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, PCX_24, "24.pcx", Pcx24, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, PCX_8, "8.pcx", Pcx8, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, SGI_RLE32, "rle32.sgi", SgiRle32, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, SGI_24, "24.sgi", Sgi24, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, PPM, "ppm.pnm", Ppm, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, PGM, "pgm.pnm", Pgm, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, DDS_DXT1, "dxt1.dds", Dxt1, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, DDS_DXT5, "dxt5.dds", Dxt5, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstDevIL, DDS_A8R8G8B8, "argb.dds", Argb, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    AgainstDevIL, PNG_child_process, "saved.png", [] { return SavedByTheLoader("png"); }, 3.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    AgainstDevIL, JPEG_child_process, "saved.jpg", [] { return SavedByTheLoader("jpg"); }, 3.5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    AgainstDevIL, TIFF_child_process, "saved.tif", [] { return SavedByTheLoader("tif"); }, 3.5)
    ->Unit(benchmark::kMillisecond);
