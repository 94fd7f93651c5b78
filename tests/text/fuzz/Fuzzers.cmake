# The font reader's fuzz target (see tests/fuzz): any bytes as a font file, made into the glyph atlas at the pixel
# size the input's first byte gives. Its seeds are smaller fonts made of DejaVu's, a few glyphs each.
set(text_dir ${ORNA_SOURCE_DIR}/engine/text)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_FREETYPE REQUIRED IMPORTED_TARGET freetype2)

orna_fuzz_tool(FontFuzzCorpus
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontFuzzCorpus.cpp ${CMAKE_CURRENT_LIST_DIR}/../TrueTypeFont.cpp
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/..
    LIBRARIES PkgConfig::FUZZ_FREETYPE)
orna_fuzzer(FontAtlasFuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontAtlasFuzzer.cpp ${text_dir}/internal/GlyphAtlas.cpp
        ${ORNA_SOURCE_DIR}/engine/foundation/internal/RegularFile.cpp
    INCLUDES ${text_dir} ${ORNA_SOURCE_DIR}/engine
    LIBRARIES PkgConfig::FUZZ_FREETYPE
    SEED_TOOL FontFuzzCorpus SEED_ARGS /usr/share/fonts/truetype/dejavu)
