# The Cg compiler's fuzz target (see tests/fuzz): any bytes as a program and the files it includes, through the
# preprocessor and the translator. The target compiles every compiler source of platform/cg/src, but not the
# runtime's.
set(cg_dir ${ORNA_SOURCE_DIR}/platform/cg)
file(GLOB cg_compiler_sources ${cg_dir}/src/*.cpp)
foreach(runtime Cg CgContext CgProgram CgRuntime)
    list(REMOVE_ITEM cg_compiler_sources ${cg_dir}/src/${runtime}.cpp)
endforeach()

orna_fuzz_tool(CgFuzzCorpus SOURCES ${CMAKE_CURRENT_LIST_DIR}/CgFuzzCorpus.cpp)
orna_fuzzer(CgCompilerFuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CgCompilerFuzzer.cpp ${cg_compiler_sources}
    INCLUDES ${cg_dir}/src ${cg_dir}/internal ${cg_dir}/include
    SEED_TOOL CgFuzzCorpus SEED_ARGS ${ORNA_SOURCE_DIR}/tests/cg/corpus ${ORNA_SOURCE_DIR}/tests/cg/programs
              ${cg_dir}/examples)
