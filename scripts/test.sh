#!/usr/bin/env bash
# The whole test suite, as CI runs it:
#   1. a normal build with warnings as errors, all tests;
#   2. an AddressSanitizer + UndefinedBehaviorSanitizer build, all tests;
#   3. a ThreadSanitizer build of the concurrency tests (ctest label tsan);
#   4. a clang build of the libFuzzer targets, each run for a bounded time;
#   5. the Windows DLLs and nightwell.exe: a 32-bit MinGW build whose export
#      tables and program headers are checked from the PE headers, and a
#      64-bit one whose tests run under Wine (the launcher's window on a
#      virtual screen);
#   6. the release archives, packed from the release and 32-bit Windows builds
#      (scripts/package.sh) and checked unpacked (scripts/check-packages.sh);
#   7. an i686 Linux build whose tests run under qemu-i386: the 32-bit
#      layouts and the driver shim's 32-bit stubs at run time, and the main
#      job against the x86-64 build.
# Build folders live under build/ and are reused on the next run. Every test
# carries its own timeout; --timeout only backs up one that was given none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
stage() { printf '\n=== %s === (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }
configure() { local dir=$1; shift; cmake -S . -B "$dir" -G Ninja -DNW_WERROR=ON "$@" >/dev/null; }

stage "release build"
configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --timeout 600 --output-on-failure -j"$jobs" -LE fuzz

stage "address + undefined sanitizer build"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DNW_SANITIZE="address;undefined" -DNW_BENCH=OFF
cmake --build build/asan -j"$jobs"
# intercept_tls_get_addr=0: the leak checker otherwise crashes at exit in
# programs that load Qt's platform plug-in at run time.
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --timeout 600 --output-on-failure -j"$jobs" -LE fuzz

stage "thread sanitizer build"
configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DNW_SANITIZE=thread -DNW_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target nw_tsan_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --timeout 600 --output-on-failure -L tsan --no-tests=error

stage "fuzz targets"
CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNW_FUZZ=ON -DNW_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target nw_fuzz_targets
ctest --test-dir build/fuzz --timeout 600 --output-on-failure -L fuzz --no-tests=error

stage "windows builds"
configure build/win32 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
cmake --build build/win32 -j"$jobs"
ctest --test-dir build/win32 --timeout 600 --output-on-failure -L windows --no-tests=error
# The 64-bit build is there for its tests: lightly optimised and without
# debug information it builds in about half the time.
configure build/win64 -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_C_FLAGS_RELEASE=-O1 \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake
cmake --build build/win64 -j"$jobs"
ctest --test-dir build/win64 --timeout 600 --output-on-failure -j"$jobs" -L windows --no-tests=error

stage "release archives"
# Packs the release and 32-bit Windows builds above (nothing is built again)
# and runs the install tests; the Windows tools under Wine are build/win64's.
scripts/package.sh
scripts/check-packages.sh dist build/win64

stage "i686 build under qemu-i386"
# The kernel refuses 32-bit programs; ctest runs each under qemu-i386 (the
# toolchain's emulator), several times slower than native. So this stage
# runs the suites where 4-byte pointers change what is tested:
#   mapscript_layout32_tests, hudkit_layout32_tests  a game server and a UI
#       client that know only the published byte layout (164/368/40/532
#       bytes, globals, entity and save element offsets) drive the plug-ins;
#   mapscript_tests  the Lua state, the binder and every host record with
#       32-bit slots;
#   corekit_core_tests  the allocator's block headers and alignment, the
#       profiler's double arithmetic;
#   hostlua_tests, vgui_tests, hudkit_tests, hudkit_text_tests  the host Lua
#       library, the toolkit and the UI over 32-bit panels and tables;
#   gldriver_tests  the driver shim's 32-bit jump stubs (position-independent,
#       through a PC thunk) against the recording system library: byte, short,
#       float and double arguments in their stack words, the forced pixel
#       format, the extension string, loading and the 32-bit export table
#       (its address-space cap case is skipped: qemu accepts the cap and does
#       not apply it);
#   sdk.example_host.native  the SDK's example in C, a game server and client
#       with 4-byte table slots, loading mapscript.so and hudkit.so;
#   and then the main job on the sample beside the x86-64 build's (below).
# Left out for time: the tools' suites. Left out as they test the machine
# more than the code under qemu: corekit_tests, os_tests and devhost_tests
# (child processes of 32-bit programs, an address-space cap that binds qemu,
# not the program, a reader of 64-bit ELF files, and cases that need a process
# each, while here a program is one ctest entry). No i386 Qt: the launcher
# and the flags dialog.
configure build/i686 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux-i686.cmake
cmake --build build/i686 -j"$jobs" --target mapscript_layout32_tests hudkit_layout32_tests mapscript_tests \
  corekit_core_tests hostlua_tests vgui_tests hudkit_tests hudkit_text_tests gldriver_tests devhost hudkit \
  example-host mapscript corekit
ctest --test-dir build/i686 --timeout 600 --output-on-failure -j"$jobs" --no-tests=error \
  -R '^((mapscript_layout32|hudkit_layout32|mapscript|corekit_core|hostlua|vgui|hudkit|hudkit_text|gldriver)_tests|sdk\.example_host\.native)$'
# The renderer blends eight pixels at a time where the processor has AVX2,
# as qemu's default one has; a processor without it takes the plain paths,
# which must give the same bytes.
timeout 600 qemu-i386 -cpu Conroe build/i686/platform/vgui/tests/vgui_tests --gtest_brief=1
# The main job on the sample, by the x86-64 build and under qemu-i386 by the
# i686 one, each from a folder of its own with the same relative paths (the
# console, which the frames show, names the files it writes): the console
# and every frame must be the same, byte for byte.
for build in release i686; do
  run=build/$build/main-job
  rm -rf "$run" && mkdir -p "$run"
  emulator=()
  [ "$build" = release ] || emulator=(qemu-i386)
  (cd "$run" && "${emulator[@]}" ../devhost/devhost --game ../../../sample --plugins ../plugins --frames 200 \
    --shots frames --exec "exec hud_tour.cfg" --exec "exec menu_tour.cfg" --png frames/sample_frame.png >console.txt)
done
cmp build/release/main-job/console.txt build/i686/main-job/console.txt
frames=0
for reference in build/release/main-job/frames/*.png; do
  cmp "$reference" "build/i686/main-job/frames/${reference##*/}"
  frames=$((frames + 1))
done
echo "i686 main job: console and $frames frames identical to the x86-64 build's"

stage "all stages passed"
