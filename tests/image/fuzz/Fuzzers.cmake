# The image decoders' fuzz targets (see tests/fuzz): any bytes as a file of each format, and as a file of any
# registered extension for the loader's decoding as a whole (with DevIL in its child process).
set(image_dir ${ORNA_SOURCE_DIR}/engine/image)
set(image_common ${image_dir}/internal/ImageDecoding.cpp ${image_dir}/internal/ChannelMasks.cpp
    ${image_dir}/internal/OrnaLuminanceRuns.cpp ${image_dir}/internal/OrnaPackedRuns.cpp)

orna_fuzz_tool(ImageFuzzCorpus
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageFuzzCorpus.cpp ${CMAKE_CURRENT_LIST_DIR}/../ImageFileWriter.cpp
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/..)

foreach(format BMP DDS PCX PNM RAW SGI TGA)
    string(TOLOWER ${format} seeds)
    orna_fuzzer(${format}DecoderFuzzer
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/DecoderFuzzer.cpp ${image_dir}/internal/${format}Decoder.cpp ${image_common}
        INCLUDES ${image_dir}
        DEFINITIONS ORNA_FUZZ_DECODER=Decode${format}
        SEED_TOOL ImageFuzzCorpus SEED_ARGS ${seeds})
endforeach()

orna_fuzzer(ImagesLoaderFuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoaderFuzzer.cpp ${image_common}
        ${image_dir}/internal/BMPDecoder.cpp ${image_dir}/internal/ChildProcess.cpp
        ${image_dir}/internal/DDSDecoder.cpp ${image_dir}/internal/DevILDecoding.cpp
        ${image_dir}/internal/ImageFileDecoding.cpp ${image_dir}/internal/PCXDecoder.cpp
        ${image_dir}/internal/PNMDecoder.cpp ${image_dir}/internal/RAWDecoder.cpp
        ${image_dir}/internal/SGIDecoder.cpp ${image_dir}/internal/TGADecoder.cpp
    INCLUDES ${image_dir}
    LIBRARIES IL
    SEED_TOOL ImageFuzzCorpus SEED_ARGS loader)
