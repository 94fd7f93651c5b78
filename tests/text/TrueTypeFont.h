// A TrueType font file taken apart into its tables, for the tests and the fuzz seed tool that make fonts of their
// own out of DejaVu's: tables and glyphs can be changed, and the font written back as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orna::Tests {

// Big-endian fields of a font's bytes; reading or writing past their end raises std::out_of_range.
std::uint32_t ReadBigEndian(const std::string& Bytes, std::size_t Offset, int Size);
void WriteBigEndian(std::string& Bytes, std::size_t Offset, int Size, std::uint32_t Value);

class CTrueTypeFont
{
public:
    // Raises std::runtime_error when the file is not a font this can take apart (its tables lie past its end).
    explicit CTrueTypeFont(const std::string& File);

    // Raises std::out_of_range when the font has no such table.
    std::string& Table(const std::string& Tag);
    const std::string& Table(const std::string& Tag) const;
    std::vector<std::string> Tags() const;
    void SetTable(const std::string& Tag, const std::string& Bytes);
    void RemoveTable(const std::string& Tag);

    // The glyph count of 'maxp' and the bytes of glyph Index in 'glyf' (empty for a glyph without an outline).
    unsigned int GlyphCount() const;
    std::string Glyph(unsigned int Index) const;
    // Makes 'glyf' and 'loca' (long offsets) of these glyphs and sets the glyph count; the horizontal metrics are
    // left to the caller.
    void SetGlyphs(const std::vector<std::string>& Glyphs);

    // The file: the table directory, then the tables in tag order, each with its checksum, on 4-byte boundaries.
    std::string File() const;

private:
    std::map<std::string, std::string> m_Tables;
};

// A simple glyph of one rectangular contour, without instructions, its corners in font units. Its sides may be
// longer than a 16-bit coordinate reaches: they are drawn in steps. The box the glyph states is clamped to 16 bits.
std::string RectangleGlyph(int XMin, int YMin, int XMax, int YMax);

} // namespace Orna::Tests
