# Cross-compiles the Windows programs with Debian's mingw-w64 (posix
# threads) and runs their tests under Wine. The third-party libraries are
# built once by herramientas/windows/terceros.sh into the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(MORVASTA_TERCEROS ${CMAKE_BINARY_DIR}/terceros CACHE PATH "Third-party libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${MORVASTA_TERCEROS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lightly optimised (-Og: an eighth less compiling than -O1) and without
# debug information: this build exists to be tested under Wine within the CI
# run's time, and the statically linked test programs would otherwise cost
# more in writing and linking than in compiling. (-O0 fails to link against
# mingw's static libstdc++.) Cache entries, as CMake puts its own -O3 after
# any *_INIT flags.
set(CMAKE_C_FLAGS_RELEASE "-Og -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-Og -DNDEBUG" CACHE STRING "")

# Windows 10 and later; everything linked in, so the programs need no
# compiler DLL beside them.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../herramientas/windows/wine.sh)
