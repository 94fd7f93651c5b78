/*
 * Runs DevIL in a forked child and brings the picture back through a shared memory block.
 * DecodeWithDevIL maps the block, starts the child and turns its outcome into an image or a
 * CBadImageFile. In the child, DecodeInChild loads the file through the read functions over a
 * TFileInMemory, checks the result before and after conversion and copies the pixels behind a
 * TChildReport. The child's exit status says whether it succeeded; the report carries the size or
 * the reason for a refusal. The block must be mapped before the fork, or the two processes would
 * not share it.
 */
#include "DevILDecoding.h"

#include "ChildProcess.h"

#include <IL/il.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orna {

namespace {

// DevIL reads through these functions from the file held in memory. Its decoders do not all check what their reads
// return: the part of a read beyond the end of the file is therefore zeros, never what the decoder's buffer held
// before (a cut PNG file made libpng loop on such leftovers), and a read writes nothing past the block it fills.
struct TFileInMemory
{
    TImageFile Bytes;
    std::size_t Position;
};

// ilLoadF is handed the open file itself, so there is no name to open, and nothing to close since
// the bytes belong to the caller.
ILHANDLE ILAPIENTRY OpenNothing(ILconst_string)
{
    return nullptr;
}

void ILAPIENTRY CloseNothing(ILHANDLE)
{
}

// Position may lie beyond the end after a seek, so this and the reads compare with the size by
// order, not equality.
ILboolean ILAPIENTRY AtEndOfFile(ILHANDLE handle)
{
    const TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    return file->Position >= file->Bytes.Size ? IL_TRUE : IL_FALSE;
}

ILint ILAPIENTRY ReadByte(ILHANDLE handle)
{
    TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    if (file->Position >= file->Bytes.Size)
        return IL_EOF;
    return file->Bytes.Data[file->Position++];
}

// Returns the number of whole elements read, while Position moves by the bytes copied. For 3
// elements of 4 bytes with 10 bytes left it copies 10, zeros 2, moves by 10 and returns 2.
ILint ILAPIENTRY ReadBlock(void* buffer, ILuint size, ILuint count, ILHANDLE handle)
{
    TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    // Multiplied in 64 bits, as two 32-bit counts can exceed 32 bits.
    const std::uint64_t wanted = static_cast<std::uint64_t>(size) * count;
    const std::size_t left = file->Position < file->Bytes.Size ? file->Bytes.Size - file->Position : 0;
    const std::size_t read = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, left));
    if (read > 0)
        std::memcpy(buffer, file->Bytes.Data + file->Position, read);
    if (read < wanted)
        std::memset(static_cast<unsigned char*>(buffer) + read, 0, static_cast<std::size_t>(wanted - read));
    file->Position += read;
    return static_cast<ILint>(size == 0 ? 0 : read / size);
}

// Any origin other than the current position or the end counts from the start. A target before the
// start is refused and leaves the position as it was; one beyond the end is accepted, and reads
// there find nothing.
ILint ILAPIENTRY SeekFile(ILHANDLE handle, ILint offset, ILint origin)
{
    TFileInMemory* file = static_cast<TFileInMemory*>(handle);
    const std::int64_t base = origin == IL_SEEK_CUR   ? static_cast<std::int64_t>(file->Position)
                              : origin == IL_SEEK_END ? static_cast<std::int64_t>(file->Bytes.Size)
                                                      : 0;
    if (base + offset < 0)
        return -1;
    file->Position = static_cast<std::size_t>(base + offset);
    return 0;
}

ILint ILAPIENTRY TellFile(ILHANDLE handle)
{
    // Positions within the file fit ILint because DecodeWithDevIL refuses larger files.
    return static_cast<ILint>(static_cast<TFileInMemory*>(handle)->Position);
}

// What the child leaves at the start of the shared block, before the pixels.
struct TChildReport
{
    std::int32_t Width;
    std::int32_t Height;
    char Reason[240];
};

// The report's size rounded up to a multiple of 64: 248 bytes give 256.
const std::size_t PIXELS_AT = (sizeof(TChildReport) + 63) / 64 * 64;

// Returns false so that a check can leave the reason and fail in one statement. Longer reasons are
// cut at 239 characters.
bool Refuse(TChildReport& report, const std::string& reason)
{
    std::strncpy(report.Reason, reason.c_str(), sizeof(report.Reason) - 1);
    return false;
}

std::string Size(ILint width, ILint height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Whether the bound image is one 2D picture within the limits whose reported data size is what its size and
// layout make; said before DevIL converts it (a conversion trusts that size).
bool CheckDelivered(TChildReport& report, const TImageLimits& limits, ILint bytesPerChannel)
{
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH), height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH), bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    // Must come first: the conversions to unsigned below rely on positive sizes.
    if (width <= 0 || height <= 0 || depth != 1)
        return Refuse(report, "DevIL delivered " + Size(width, height) + " pixels of depth " + std::to_string(depth));
    if (static_cast<std::uint32_t>(width) > limits.MaxSide || static_cast<std::uint32_t>(height) > limits.MaxSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > limits.MaxPixels)
        return Refuse(report, "the picture of " + Size(width, height) + " pixels is larger than the limit");
    const std::uint64_t expected = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                                   static_cast<std::uint64_t>(bytesPerPixel);
    const ILint reported = ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
    // For example, 100 x 50 pixels of 3 bytes must be reported as 15000 bytes. The test of
    // bytesPerPixel also rejects a negative value, which would have made the expected size
    // meaningless.
    if (bytesPerPixel <= 0 || bytesPerPixel > 32 || bytesPerPixel % bytesPerChannel != 0 || !ilGetData() ||
        reported < 0 || static_cast<std::uint64_t>(reported) != expected)
        return Refuse(report, "DevIL reported " + std::to_string(reported) + " bytes of data for " +
                                  Size(width, height) + " pixels of " + std::to_string(bytesPerPixel) + " bytes");
    report.Width = width;
    report.Height = height;
    return true;
}

// Runs only in the child. DevIL's image is not deleted, since the memory goes when the process
// ends.
bool DecodeInChild(const TImageFile& bytes, const std::string& extension, const TImageLimits& limits,
                   unsigned char* shared)
{
    TChildReport& report = *reinterpret_cast<TChildReport*>(shared);
    ilInit();
    ilSetRead(OpenNothing, CloseNothing, AtEndOfFile, ReadByte, ReadBlock, SeekFile, TellFile);
    // DevIL applies the origin and the format to a loaded picture only when the matching SET mode
    // is enabled too.
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_ORIGIN_SET);
    ilSetInteger(IL_FORMAT_MODE, IL_BGRA);
    ilEnable(IL_FORMAT_SET);
    // DevIL looks only at the extension, so any name before the dot will do.
    const ILenum type = ilTypeFromExt(("file." + extension).c_str());
    if (type == IL_TYPE_UNKNOWN)
        return Refuse(report, "DevIL knows no format by the extension \"" + extension + "\"");
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    TFileInMemory file = {bytes, 0};
    if (!ilLoadF(type, &file))
        return Refuse(report, "DevIL could not decode the file (error " + std::to_string(ilGetError()) + ")");
    if (!CheckDelivered(report, limits, ilGetInteger(IL_IMAGE_BPC)))
        return false;
    // Kept because the second CheckDelivered writes the report again, and the size after
    // conversion must equal this one.
    const ILint width = report.Width, height = report.Height;
    if ((ilGetInteger(IL_IMAGE_FORMAT) != IL_BGRA || ilGetInteger(IL_IMAGE_TYPE) != IL_UNSIGNED_BYTE) &&
        !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE))
        return Refuse(report, "DevIL could not convert the picture to 8-bit BGRA");
    if (!CheckDelivered(report, limits, 1) || report.Width != width || report.Height != height ||
        ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 4)
        return Refuse(report, "DevIL's conversion to 8-bit BGRA changed the picture's size or layout");
    // Fits the block, which has room for MaxPixels pixels of 4 bytes after PIXELS_AT;
    // CheckDelivered has held the picture to that limit.
    std::memcpy(shared + PIXELS_AT, ilGetData(),
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return true;
}

} // namespace

TDecodedImage DecodeWithDevIL(const TImageFile& File, const std::string& Extension, const TImageLimits& Limits,
                              int Milliseconds)
{
    const std::string format = "DevIL (" + Extension + ")";
    if (File.Size > 0x7FFFFFFF)
        throw CBadImageFile(format + ": the file is larger than DevIL can read");
    // The picture's size is not known before decoding, so the block is made for the largest one
    // allowed: 256 MiB of pixels under ENGINE_IMAGE_LIMITS. Its pages take up memory only once
    // they are touched.
    const CSharedBlock shared(PIXELS_AT + static_cast<std::size_t>(Limits.MaxPixels) * 4);
    // Capturing by reference works across the fork: the child has a copy of this stack and the
    // block at the same address.
    const TChildResult result =
        RunInChildProcess([&] { return DecodeInChild(File, Extension, Limits, shared.Data()); }, Milliseconds);
    TChildReport report;
    std::memcpy(&report, shared.Data(), sizeof(report));
    // A child that crashed may have left anything here, so the text is ended before it is used as
    // a string.
    report.Reason[sizeof(report.Reason) - 1] = '\0';
    switch (result.Outcome)
    {
    case CHILD_SUCCEEDED:
        break;
    case CHILD_FAILED:
        throw CBadImageFile(format + ": " + report.Reason);
    case CHILD_CRASHED:
        throw CBadImageFile(format + ": the decoding crashed (" + result.Detail + ")");
    case CHILD_TIMED_OUT:
        throw CBadImageFile(format + ": the decoding took too long and was ended (" + result.Detail + ")");
    case CHILD_NOT_STARTED:
        throw CBadImageFile(format + ": the decoding could not start (" + result.Detail + ")");
    }
    // The child is gone; still, only sizes within the limits and the block are taken from what it left.
    TDecodedImage image = NewDecodedImage(format.c_str(), report.Width, report.Height, Limits, PIXELS_UNSET);
    std::memcpy(image.Pixels.data(), shared.Data() + PIXELS_AT, image.Pixels.size());
    return image;
}

} // namespace Orna
