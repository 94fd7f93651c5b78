# Installs the engine as a library that applications find with find_package(OrnaEngine) (target Orna::Engine)
# or with pkg-config (OrnaEngine.pc).
include(CMakePackageConfigHelpers)

set(ORNA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/OrnaEngine)

install(EXPORT OrnaEngineTargets NAMESPACE Orna:: DESTINATION ${ORNA_CMAKE_DIR} COMPONENT Development)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OrnaEngineConfig.cmake.in
    ${CMAKE_BINARY_DIR}/OrnaEngineConfig.cmake INSTALL_DESTINATION ${ORNA_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OrnaEngineConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OrnaEngineConfig.cmake ${CMAKE_BINARY_DIR}/OrnaEngineConfigVersion.cmake
    DESTINATION ${ORNA_CMAKE_DIR} COMPONENT Development)

configure_file(${CMAKE_SOURCE_DIR}/cmake/OrnaEngine.pc.in ${CMAKE_BINARY_DIR}/OrnaEngine.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/OrnaEngine.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
