# The Windows build's libraries, under the names the Linux build uses, so
# the modules link the same targets on both systems. Built on first
# configure (herramientas/windows/terceros.sh), kept in the build folder.
if(NOT EXISTS ${MORVASTA_TERCEROS}/listo)
  message(STATUS "Building the third-party libraries for Windows (once)")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/herramientas/windows/terceros.sh ${MORVASTA_TERCEROS}
                  RESULT_VARIABLE resultado)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "herramientas/windows/terceros.sh failed")
  endif()
endif()

function(biblioteca_importada nombre archivo)
  add_library(${nombre} STATIC IMPORTED GLOBAL)
  set_target_properties(${nombre} PROPERTIES IMPORTED_LOCATION ${MORVASTA_TERCEROS}/lib/${archivo}
                        INTERFACE_INCLUDE_DIRECTORIES ${MORVASTA_TERCEROS}/include)
endfunction()
biblioteca_importada(PkgConfig::SODIUM libsodium.a)
set_target_properties(PkgConfig::SODIUM PROPERTIES INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
biblioteca_importada(PkgConfig::BROTLIDEC libbrotlidec.a)
biblioteca_importada(GTest::gtest libgtest.a)
biblioteca_importada(GTest::gtest_main libgtest_main.a)
set_target_properties(GTest::gtest_main PROPERTIES INTERFACE_LINK_LIBRARIES GTest::gtest)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${MORVASTA_TERCEROS}/include)

# Built by the Linux build (build/ unless told otherwise): the asset
# generator, and the stand-in back end and simulated phones that the
# Windows tests talk to on loopback.
set(MORVASTA_LINUX ${CMAKE_SOURCE_DIR}/build CACHE PATH "The Linux build folder")
foreach(programa generar_activos morvasta-servidor morvasta-telefono)
  if(NOT EXISTS ${MORVASTA_LINUX}/${programa})
    message(FATAL_ERROR "${MORVASTA_LINUX}/${programa} is missing: build the Linux side first")
  endif()
endforeach()
