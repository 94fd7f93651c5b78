# Configures and builds the fuzz project with clang++ in FUZZ_DIR, then writes the seed files of both fuzz targets
# into FUZZ_DIR/corpus/md2 and FUZZ_DIR/corpus/mdl.
#   cmake -DSOURCE_DIR=<repository> -DINCLUDE_DIR=<main build>/include -DFUZZ_DIR=<folder> -P BuildFuzzers.cmake
find_program(CLANGXX NAMES clang++ clang++-14)
if(NOT CLANGXX)
    message(FATAL_ERROR "clang++ is missing: the model fuzz targets need clang and libclang-rt-14-dev "
                        "(scripts/deps.sh installs them)")
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/model/fuzz -B ${FUZZ_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_CXX_COMPILER=${CLANGXX} -DORNA_SOURCE_DIR=${SOURCE_DIR} -DORNA_INCLUDE_DIR=${INCLUDE_DIR})
run(${CMAKE_COMMAND} --build ${FUZZ_DIR} --parallel 4)
file(REMOVE_RECURSE ${FUZZ_DIR}/corpus)
file(MAKE_DIRECTORY ${FUZZ_DIR}/corpus/md2 ${FUZZ_DIR}/corpus/mdl)
run(${FUZZ_DIR}/ModelFuzzCorpus ${FUZZ_DIR}/corpus/md2 ${FUZZ_DIR}/corpus/mdl)
