# Cross build for 32-bit Windows with the distribution's MinGW-w64 (i686):
# the DLLs the game loads.
#   cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
set(NW_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/NightwellMinGW.cmake)
