# Shared build settings and helpers for every folder of the kit.

add_compile_options(-Wall -Wextra -Wshadow -Wno-unused-parameter)
if(NW_WERROR)
  add_compile_options(-Werror)
endif()

if(NW_SANITIZE)
  foreach(s IN LISTS NW_SANITIZE)
    add_compile_options(-fsanitize=${s})
    add_link_options(-fsanitize=${s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# The folder that built plug-ins land in, so the dev host and the tests find
# them by file path the way the engine does.
set(NW_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins)
file(MAKE_DIRECTORY ${NW_PLUGIN_DIR})

# nw_plugin(<target>) puts a shared library into NW_PLUGIN_DIR without the
# "lib" prefix: plugins/mapscript.so, plugins/hudkit.so ... (a Windows DLL is
# a "runtime" file to CMake: plugins/mapscript.dll).
function(nw_plugin target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${NW_PLUGIN_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${NW_PLUGIN_DIR})
endfunction()

# nw_windows_def(<out> <library file name> <names...>) writes a
# module-definition file that exports exactly <names>, undecorated.
function(nw_windows_def out library)
  set(text "LIBRARY ${library}\nEXPORTS\n")
  foreach(name IN LISTS ARGN)
    string(APPEND text "    ${name}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
endfunction()

# Tests that need a screen run under scripts/virtual_screen.sh, which lets the
# X server choose a free display itself: xvfb-run -a chooses first and starts
# the server after, so screens started at the same moment can meet on one
# display.
find_program(NW_XVFB Xvfb)
set(NW_VIRTUAL_SCREEN ${PROJECT_SOURCE_DIR}/scripts/virtual_screen.sh)

# Every test gets a time limit, so that a hung test (a child process that
# never ends, a modal dialog nobody answers) fails fast and names itself
# instead of holding up the whole run. nw_test_timeout(<var> <seconds>) gives
# the limit for a test that needs <seconds> in a normal build: sanitizer and
# debug builds run several times slower, so their limit is scaled up.
set(NW_TEST_TIMEOUT 10 CACHE STRING "Seconds one test case may take in a normal build")
set(NW_PROGRAM_TEST_TIMEOUT 60 CACHE STRING "Seconds a whole-program test may take in a normal build")
if(NW_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(nw_timeout_scale 4)
else()
  set(nw_timeout_scale 1)
endif()
function(nw_test_timeout var seconds)
  math(EXPR scaled "${seconds} * ${nw_timeout_scale}")
  set(${var} ${scaled} PARENT_SCOPE)
endfunction()

# nw_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT <seconds>]
#         [PROPERTIES <ctest property> <value> ...])
# builds one GoogleTest program and registers its cases with ctest. Tests
# run with the plug-in folder and the source tree in their environment and
# never need a display. Each case may take NW_TEST_TIMEOUT seconds unless
# TIMEOUT says otherwise (whole-program cases: NW_PROGRAM_TEST_TIMEOUT).
#
# LABELS tsan also puts the program into the ThreadSanitizer stage of the
# suite, which builds only the target nw_tsan_tests and runs ctest -L tsan.
add_custom_target(nw_tsan_tests)
function(nw_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${NW_TEST_TIMEOUT})
  endif()
  nw_test_timeout(timeout ${T_TIMEOUT})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    NW_PLUGIN_DIR="${NW_PLUGIN_DIR}"
    NW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    NW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING AND WIN32)
    # One ctest entry per program: each case in its own Wine start would
    # cost seconds apiece. The emulator (Wine) comes from the toolchain.
    # The whole program is one entry, so it gets a whole program's time.
    add_test(NAME ${name} COMMAND ${name})
    nw_test_timeout(program_timeout 300)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${program_timeout}
      ENVIRONMENT "${NW_WINE_ENVIRONMENT}" FIXTURES_REQUIRED wine_prefix LABELS "windows;${T_LABELS}")
    return()
  elseif(CMAKE_CROSSCOMPILING)
    # The i686 Linux build: every program under qemu-i386 (the toolchain's
    # emulator), one entry each, as a qemu start per case would cost more
    # than most cases. Emulated code runs several times slower.
    add_test(NAME ${name} COMMAND ${name})
    nw_test_timeout(program_timeout 600)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${program_timeout}
      ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS "i686;${T_LABELS}")
    return()
  endif()
  # PROPERTIES takes name/value pairs: a value holding ';' would split into
  # several and shift every pair after it. NW_PLUGIN_DIR is compiled in.
  set(props ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${timeout})
  if(T_LABELS)
    list(APPEND props LABELS ${T_LABELS})
  endif()
  list(APPEND props ${T_PROPERTIES})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
  if("tsan" IN_LIST T_LABELS)
    add_dependencies(nw_tsan_tests ${name})
  endif()
endfunction()

# nw_fuzzer(<name> SOURCES ... [LIBS ...] [CORPUS <dir>]) builds one libFuzzer
# target and registers a bounded run of it with ctest under the label fuzz.
add_custom_target(nw_fuzz_targets)
set(NW_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the suite")
function(nw_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  # Undefined behaviour is a finding like a crash: it must end the run.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_dependencies(nw_fuzz_targets ${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${NW_FUZZ_SECONDS} -timeout=10 ${work} ${F_CORPUS})
  # Room beyond the run itself for loading the corpus and the last input.
  math(EXPR timeout "${NW_FUZZ_SECONDS} + 60")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${timeout}
    ENVIRONMENT UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
endfunction()

# nw_abi_check(<name> <header> [<include dir>...]) compiles a public header
# for 32-bit x86, where its static_asserts pin every boundary record to the
# byte layout the engine uses: as a test with the host compiler's -m32, or,
# in the 32-bit Windows build, with the target compiler itself as part of the
# build (a 64-bit Windows build has nothing to add).
function(nw_abi_check name header)
  set(includes)
  foreach(dir IN LISTS ARGN)
    list(APPEND includes -I${dir})
  endforeach()
  set(check -std=c++20 -fsyntax-only -Wall -Werror ${includes} -x c++ ${header})
  if(NOT WIN32)
    add_test(NAME abi32.${name} COMMAND ${CMAKE_CXX_COMPILER} -m32 ${check})
    nw_test_timeout(timeout 30)
    set_tests_properties(abi32.${name} PROPERTIES TIMEOUT ${timeout})
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/abi32_${name}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_CXX_COMPILER} ${check}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${header}
      COMMENT "Checking the 32-bit layout of ${name}")
    add_custom_target(abi32_${name} ALL DEPENDS ${stamp})
  endif()
endfunction()
