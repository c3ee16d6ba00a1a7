# Cross build for 64-bit Windows with the distribution's MinGW-w64 (x86-64):
# the same libraries and their tests, run under the 64-bit Wine.
#   cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
set(NW_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/NightwellMinGW.cmake)
