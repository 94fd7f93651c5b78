# Configures and builds the fuzz project with clang++ in FUZZ_DIR, then has each target's seed tool write its
# seeds into FUZZ_DIR/seeds/<Name>.
#   cmake -DSOURCE_DIR=<repository> -DINCLUDE_DIR=<main build>/include -DFUZZ_DIR=<folder> -P BuildFuzzers.cmake
find_program(CLANGXX NAMES clang++ clang++-14)
if(NOT CLANGXX)
    message(FATAL_ERROR "clang++ is missing: the fuzz targets need clang and libclang-rt-14-dev "
                        "(scripts/deps.sh installs them)")
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/fuzz/project -B ${FUZZ_DIR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_CXX_COMPILER=${CLANGXX} -DORNA_SOURCE_DIR=${SOURCE_DIR} -DORNA_INCLUDE_DIR=${INCLUDE_DIR})
run(${CMAKE_COMMAND} --build ${FUZZ_DIR} --parallel 8)
file(REMOVE_RECURSE ${FUZZ_DIR}/seeds)
file(STRINGS ${FUZZ_DIR}/SeedCommands.txt commands)
foreach(command IN LISTS commands)
    separate_arguments(command UNIX_COMMAND "${command}")
    list(GET command 0 name)
    list(SUBLIST command 1 -1 tool)
    file(MAKE_DIRECTORY ${FUZZ_DIR}/seeds/${name})
    run(${tool} ${FUZZ_DIR}/seeds/${name})
endforeach()
