# The configuration reader's fuzz target (see tests/fuzz): any bytes as config.xml.
orna_fuzzer(ConfigFileFuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigFileFuzzer.cpp ${ORNA_SOURCE_DIR}/engine/root/internal/ConfigText.cpp
    INCLUDES ${ORNA_SOURCE_DIR}/engine/root
    LIBRARIES tinyxml)
