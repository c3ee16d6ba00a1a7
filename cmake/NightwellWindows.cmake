# Windows cross builds (cmake/toolchain-mingw-*.cmake): corekit, nightdrv,
# mapscript and hudkit as DLLs, the toolkit stand-in hudkit draws with as
# nw_vgui.dll (over FreeType, libpng, zlib, pixman and libdeflate compiled for
# MinGW, cmake/NightwellWindowsLibs.cmake), and the launcher nightwell.exe as
# a Win32 program.
#
# The i686 build makes the deliverables; its export tables are checked from
# the PE headers with objdump. The x86-64 build makes the same libraries and
# their tests, which ctest runs under the 64-bit Wine in a Wine prefix of the
# build folder's own (no display is needed or touched).

# The folders the Windows builds take part in; the dev host stays on Linux.
set(NW_WINDOWS_DIRS platform corekit gldriver mapscript hudkit launcher)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(NW_WINDOWS_32 ON)
else()
  set(NW_WINDOWS_32 OFF)
endif()
# Only the 64-bit Wine exists here, so only the x86-64 build has tests to run.
if(NW_WINDOWS_32)
  set(NW_WINDOWS_TESTS_DEFAULT OFF)
else()
  set(NW_WINDOWS_TESTS_DEFAULT ON)
endif()
option(NW_WINDOWS_TESTS "Build the tests and run them under Wine" ${NW_WINDOWS_TESTS_DEFAULT})

include(${CMAKE_CURRENT_LIST_DIR}/NightwellWindowsLibs.cmake)
set(NW_BENCH OFF CACHE BOOL "" FORCE)
set(NW_FUZZ OFF CACHE BOOL "" FORCE)

# The host Lua library: Lua 5.1 from the distribution's source package
# (scripts/setup.sh fetches it with apt-get source) and the host's extras,
# as one DLL. The engine's own Lua DLL has a name of its own, so the name is
# a setting.
set(NW_LUA51_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/third_party/lua5.1 CACHE PATH
    "Unpacked Lua 5.1 source package (apt-get source lua5.1)")
set(NW_HOSTLUA_DLL_NAME hostlua CACHE STRING "File name (without .dll) of the host Lua library")

# GoogleTest from the sources the distribution ships (package googletest).
if(NW_WINDOWS_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/NightwellGoogleTestSource.cmake)

  # One Wine prefix per build folder, made once by the fixture test that
  # every test program needs. DISPLAY is emptied so nothing opens a window.
  set(NW_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  # WINEPATH lets the test programs find the DLLs they import.
  set(NW_WINE_ENVIRONMENT
    WINEPREFIX=${NW_WINE_PREFIX} WINEARCH=win64 WINELOADER=${NW_WINE} WINEDEBUG=-all DISPLAY= WINEPATH=${NW_PLUGIN_DIR}
    "WINEDLLOVERRIDES=mscoree,mshtml=")
  # Not the "wineboot" script: it starts Wine through the plain "wine".
  set(NW_WINEBOOT ${NW_WINE} wineboot)
  add_test(NAME wine.prefix COMMAND ${CMAKE_COMMAND} -E env ${NW_WINE_ENVIRONMENT} ${NW_WINEBOOT} --init)
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
endif()

# nw_windows_exports(<target> NAMES <file> [COUNT <n>] [SORTED_ORDINALS])
# registers a test that reads the DLL's PE export table with objdump -p and
# compares it with the names of <file> (see check_pe_exports.cmake). It needs
# no Wine, so the 32-bit build runs it too.
set(NW_WINDOWS_EXPORT_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_pe_exports.cmake)
function(nw_windows_exports target)
  cmake_parse_arguments(E "SORTED_ORDINALS" "NAMES;COUNT" "" ${ARGN})
  set(ordinals any)
  if(E_SORTED_ORDINALS)
    set(ordinals sorted)
  endif()
  add_test(NAME pe_exports.${target}
    COMMAND ${CMAKE_COMMAND} -D OBJDUMP=${CMAKE_OBJDUMP} -D DLL=$<TARGET_FILE:${target}>
            -D NAMES=${E_NAMES} -D COUNT=${E_COUNT} -D ORDINALS=${ordinals} -P ${NW_WINDOWS_EXPORT_CHECK})
  set_tests_properties(pe_exports.${target} PROPERTIES LABELS windows)
endfunction()

# nw_windows_pe_file(<target> KIND <dll|console> [KIT_DLLS <name.dll>...])
# registers a test that reads the file's PE headers with objdump -p (see
# check_pe_file.cmake): this build's machine, the kind of file, and imports
# of system DLLs and exactly the kit DLLs named. No Wine: the 32-bit build
# runs it too.
if(NW_WINDOWS_32)
  set(NW_PE_FORMAT pei-i386)
else()
  set(NW_PE_FORMAT pei-x86-64)
endif()
function(nw_windows_pe_file target)
  cmake_parse_arguments(P "" "KIND" "KIT_DLLS" ${ARGN})
  add_test(NAME pe_file.${target}
    COMMAND ${CMAKE_COMMAND} -D OBJDUMP=${CMAKE_OBJDUMP} -D FILE=$<TARGET_FILE:${target}>
            -D FORMAT=${NW_PE_FORMAT} -D KIND=${P_KIND} "-D KIT_DLLS=${P_KIT_DLLS}"
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_pe_file.cmake)
  set_tests_properties(pe_file.${target} PROPERTIES LABELS windows)
endfunction()

# corekit's timing program, for the DLL under Wine (bench/CMakeLists.txt).
if(NW_WINDOWS_TESTS)
  list(APPEND NW_WINDOWS_DIRS bench)
endif()

# The mod-maker tools that build for Windows (tools/CMakeLists.txt picks
# them), for the Windows kit.
list(APPEND NW_WINDOWS_DIRS tools)

# The SDK: import libraries of the DLLs above and the example host
# (after them: it takes the DLLs' targets).
list(APPEND NW_WINDOWS_DIRS sdk)

# The dev host (devhost.exe), after the tools: it builds in the script
# reference's collector as mapscript-check does.
list(APPEND NW_WINDOWS_DIRS devhost)
