/*
 * Splits a font file into a map from tag to table bytes, lets callers change tables and glyphs
 * there, and joins the map into a new file. Field access goes through the two big-endian helpers,
 * whose bounds checks turn a short table into an exception. Glyph lookups combine 'head', 'loca'
 * and 'glyf', so these must agree. Directory values such as checksums and offsets are not kept but
 * computed anew on writing.
 */
#include "TrueTypeFont.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Orna::Tests {

namespace {

const std::size_t DIRECTORY_ENTRY = 16;
const std::size_t DIRECTORY_START = 12;
// The offset of indexToLocFormat in 'head', of the checksum adjustment there, and of numGlyphs in 'maxp'.
const std::size_t HEAD_LOCA_FORMAT = 50;
const std::size_t HEAD_CHECKSUM_ADJUSTMENT = 8;
const std::size_t MAXP_GLYPH_COUNT = 4;
const int MAX_DELTA = 32767;

// Sums the table as big-endian 32-bit words, wrapping on overflow. The zero padding completes the
// last word: 5 bytes are summed as 8.
std::uint32_t Checksum(const std::string& Table)
{
    std::string padded = Table;
    padded.resize((Table.size() + 3) / 4 * 4, '\0');
    std::uint32_t sum = 0;
    for (std::size_t offset = 0; offset < padded.size(); offset += 4)
        sum += ReadBigEndian(padded, offset, 4);
    return sum;
}

// Glyph Index's offset in 'glyf', as 'loca' gives it in the format 'head' names.
std::size_t GlyphOffset(const std::string& Loca, bool LongOffsets, unsigned int Index)
{
    // The short format stores half the offset in 16 bits, hence the doubling: a stored 50 means
    // byte 100.
    return LongOffsets ? ReadBigEndian(Loca, 4 * Index, 4) : 2 * ReadBigEndian(Loca, 2 * Index, 2);
}

} // namespace

std::uint32_t ReadBigEndian(const std::string& Bytes, std::size_t Offset, int Size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < Size; ++i)
        value = value << 8 | static_cast<unsigned char>(Bytes.at(Offset + static_cast<std::size_t>(i)));
    return value;
}

// Fills from the last byte backwards, so a field reaching past the end raises before any byte has
// changed. Bits of Value above Size bytes are dropped.
void WriteBigEndian(std::string& Bytes, std::size_t Offset, int Size, std::uint32_t Value)
{
    for (int i = Size - 1; i >= 0; --i, Value >>= 8)
        Bytes.at(Offset + static_cast<std::size_t>(i)) = static_cast<char>(Value & 0xFF);
}

CTrueTypeFont::CTrueTypeFont(const std::string& File)
{
    try
    {
        const std::uint32_t count = ReadBigEndian(File, 4, 2);
        for (std::uint32_t table = 0; table < count; ++table)
        {
            // An entry holds tag, checksum, offset and length, 4 bytes each; the checksum is
            // skipped unverified. If a tag repeats, the later entry wins.
            const std::size_t entry = DIRECTORY_START + DIRECTORY_ENTRY * table;
            m_Tables[File.substr(entry, 4)] =
                File.substr(ReadBigEndian(File, entry + 8, 4), ReadBigEndian(File, entry + 12, 4));
        }
    }
    catch (const std::out_of_range&)
    {
        throw std::runtime_error("the font's table directory lies past its end");
    }
}

std::string& CTrueTypeFont::Table(const std::string& Tag)
{
    return m_Tables.at(Tag);
}

const std::string& CTrueTypeFont::Table(const std::string& Tag) const
{
    return m_Tables.at(Tag);
}

std::vector<std::string> CTrueTypeFont::Tags() const
{
    std::vector<std::string> tags;
    for (const auto& table : m_Tables)
        tags.push_back(table.first);
    return tags;
}

void CTrueTypeFont::SetTable(const std::string& Tag, const std::string& Bytes)
{
    m_Tables[Tag] = Bytes;
}

void CTrueTypeFont::RemoveTable(const std::string& Tag)
{
    m_Tables.erase(Tag);
}

unsigned int CTrueTypeFont::GlyphCount() const
{
    return ReadBigEndian(Table("maxp"), MAXP_GLYPH_COUNT, 2);
}

std::string CTrueTypeFont::Glyph(unsigned int Index) const
{
    const bool longOffsets = ReadBigEndian(Table("head"), HEAD_LOCA_FORMAT, 2) == 1;
    const std::size_t start = GlyphOffset(Table("loca"), longOffsets, Index);
    // A glyph ends where the next begins, so 'loca' needs one entry more than there are glyphs.
    // Equal offsets give an empty string.
    return Table("glyf").substr(start, GlyphOffset(Table("loca"), longOffsets, Index + 1) - start);
}

void CTrueTypeFont::SetGlyphs(const std::vector<std::string>& Glyphs)
{
    std::string glyf, loca(4 * (Glyphs.size() + 1), '\0');
    for (std::size_t index = 0; index < Glyphs.size(); ++index)
    {
        WriteBigEndian(loca, 4 * index, 4, static_cast<std::uint32_t>(glyf.size()));
        glyf += Glyphs[index];
        // Padding keeps each glyph's start on a 4-byte boundary: glyphs of 5 and 3 bytes give the
        // offsets 0, 8 and 12.
        glyf.resize((glyf.size() + 3) / 4 * 4, '\0');
    }
    WriteBigEndian(loca, 4 * Glyphs.size(), 4, static_cast<std::uint32_t>(glyf.size()));
    m_Tables["glyf"] = glyf;
    m_Tables["loca"] = loca;
    // 'head' and 'maxp' must already exist, as Table raises for a missing tag. The format has to
    // become 1 because the new 'loca' has 4-byte entries.
    WriteBigEndian(Table("head"), HEAD_LOCA_FORMAT, 2, 1);
    WriteBigEndian(Table("maxp"), MAXP_GLYPH_COUNT, 2, static_cast<std::uint32_t>(Glyphs.size()));
}

std::string CTrueTypeFont::File() const
{
    const std::size_t count = m_Tables.size();
    std::string file(DIRECTORY_START + DIRECTORY_ENTRY * count, '\0');
    WriteBigEndian(file, 0, 4, 0x00010000);
    WriteBigEndian(file, 4, 2, static_cast<std::uint32_t>(count));
    unsigned int log2 = 0;
    // Finds the largest power of two not above the table count, for the directory's search fields.
    // Nine tables give log2 3, then 128, 3 and 16.
    while ((2u << log2) <= count)
        ++log2;
    WriteBigEndian(file, 6, 2, 16u << log2);
    WriteBigEndian(file, 8, 2, log2);
    WriteBigEndian(file, 10, 2, static_cast<std::uint32_t>(16 * count - (16u << log2)));
    std::size_t entry = DIRECTORY_START;
    for (const auto& [tag, bytes] : m_Tables)
    {
        std::string table = bytes;
        // The checksum of 'head' is defined with this field as zero. Only the copy is cleared, so
        // the stored table keeps its value.
        if (tag == "head")
            WriteBigEndian(table, HEAD_CHECKSUM_ADJUSTMENT, 4, 0);
        file.replace(entry, 4, tag);
        WriteBigEndian(file, entry + 4, 4, Checksum(table));
        // The current end of the file is this table's offset, so this must precede the append. The
        // length written next excludes the padding.
        WriteBigEndian(file, entry + 8, 4, static_cast<std::uint32_t>(file.size()));
        WriteBigEndian(file, entry + 12, 4, static_cast<std::uint32_t>(table.size()));
        file += table;
        file.resize((file.size() + 3) / 4 * 4, '\0');
        entry += DIRECTORY_ENTRY;
    }
    return file;
}

std::string RectangleGlyph(int XMin, int YMin, int XMax, int YMax)
{
    // Up the left side, along the top and down the right side in steps that 16-bit deltas hold; the contour closes
    // itself along the bottom.
    std::vector<std::pair<int, int>> points = {{XMin, YMin}};
    const auto lineTo = [&points](int x, int y) {
        // Each call changes one coordinate, so the steps stay on a straight side. From 0 to 70000
        // the points are 32767, 65534 and 70000; a side of no length adds none.
        while (points.back() != std::make_pair(x, y))
        {
            const auto [fromX, fromY] = points.back();
            points.emplace_back(fromX + std::clamp(x - fromX, -MAX_DELTA, MAX_DELTA),
                                fromY + std::clamp(y - fromY, -MAX_DELTA, MAX_DELTA));
        }
    };
    lineTo(XMin, YMax);
    lineTo(XMax, YMax);
    lineTo(XMax, YMin);

    // The count of contours, the box, the last point, no instructions, the flags (on the curve, 16-bit deltas),
    // the x deltas and the y deltas.
    std::string glyph(10 + 2 + 2 + 5 * points.size(), '\0');
    const int header[] = {1, XMin, YMin, XMax, YMax, static_cast<int>(points.size()) - 1, 0};
    std::size_t at = 0;
    const auto write16 = [&glyph, &at](int value) {
        WriteBigEndian(glyph, at, 2, static_cast<std::uint16_t>(std::clamp(value, -MAX_DELTA, MAX_DELTA)));
        at += 2;
    };
    for (int field : header)
        write16(field);
    for (std::size_t point = 0; point < points.size(); ++point)
        glyph[at++] = '\x01';
    // The first point is stored relative to the origin, each later one relative to its
    // predecessor.
    for (std::size_t point = 0; point < points.size(); ++point)
        write16(points[point].first - (point == 0 ? 0 : points[point - 1].first));
    for (std::size_t point = 0; point < points.size(); ++point)
        write16(points[point].second - (point == 0 ? 0 : points[point - 1].second));
    return glyph;
}

} // namespace Orna::Tests
