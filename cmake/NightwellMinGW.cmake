# Shared part of the two MinGW-w64 toolchain files; NW_MINGW_TRIPLET names
# the target. The "-posix" compilers are used because the tests start
# threads (std::thread needs the POSIX thread model in this GCC).
set(CMAKE_SYSTEM_NAME Windows)
if(NW_MINGW_TRIPLET MATCHES "^i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()

set(CMAKE_C_COMPILER ${NW_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NW_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NW_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${NW_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${NW_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program and DLL carries its own copy of the compiler's runtime
# (libgcc, libstdc++, winpthread): a game folder holds no MinGW DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs built here run under Wine (ctest prefixes them with it). The
# 64-bit loader is called directly, with WINELOADER naming it (the test
# environment sets that): the plain "wine" command picks the 32-bit loader
# whenever 32-bit Wine is installed too, and the kernel here refuses 32-bit
# programs. Debian keeps wine64 outside PATH.
find_program(NW_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CACHE)
set(NW_WINE ${NW_WINE64})
if(NW_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NW_WINE})
endif()
