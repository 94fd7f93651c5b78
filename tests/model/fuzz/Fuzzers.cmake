# The model decoders' fuzz targets (see tests/fuzz): any bytes as an MD2 or an MDL file.
set(model_dir ${ORNA_SOURCE_DIR}/engine/model)
set(model_decoders
    ${model_dir}/internal/AnimationTable.cpp
    ${model_dir}/internal/MD2Decoder.cpp
    ${model_dir}/internal/MDLQ1Decoder.cpp
    ${model_dir}/internal/ModelFileReader.cpp
    ${model_dir}/internal/ModelMesh.cpp
    ${model_dir}/internal/ValueRanges.cpp
    ${model_dir}/internal/NormalTable.cpp
    ${model_dir}/internal/QuakePalette.cpp)

orna_fuzz_tool(ModelFuzzCorpus
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModelFuzzCorpus.cpp ${CMAKE_CURRENT_LIST_DIR}/../ModelFileWriter.cpp
    INCLUDES ${CMAKE_CURRENT_LIST_DIR}/..)
orna_fuzzer(MD2LoaderFuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MD2LoaderFuzzer.cpp ${model_decoders}
    INCLUDES ${model_dir}
    SEED_TOOL ModelFuzzCorpus SEED_ARGS md2)
orna_fuzzer(MDLQ1LoaderFuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MDLQ1LoaderFuzzer.cpp ${model_decoders}
    INCLUDES ${model_dir}
    SEED_TOOL ModelFuzzCorpus SEED_ARGS mdl)
