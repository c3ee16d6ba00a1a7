# 32-bit x86 Linux with the host's GCC (-m32) and the distribution's i386
# multiarch libraries: the kit's boundary records at their 32-bit sizes, at
# run time. The kernel here refuses 32-bit programs, so ctest runs every test
# program under qemu-i386 (user-mode emulation, threads included).
#   cmake -S . -B build/i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux-i686.cmake
# Needs g++-multilib, qemu-user and the :i386 -dev packages (scripts/setup.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# Doubles computed as doubles: the x87 unit at Linux's default precision
# control (64-bit mantissa) gives results in the last bits that no Windows
# thread sees (Windows starts every thread at 53 bits) and that the x86-64
# build does not give either; the profiler's exact sums show it first.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_ASM_FLAGS_INIT -m32)
# CMake's find_library and find_package look in lib/i386-linux-gnu first.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# pkg-config must answer with the i386 .pc files only: its default search
# path lists the x86-64 folder, whose -L and -I it would hand out.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)

find_program(NW_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NW_QEMU_I386})

# Qt 6 has no i386 build here: the launcher window and the flags dialog stay
# in the 64-bit build. Google Benchmark likewise.
set(NW_QT OFF CACHE BOOL "" FORCE)
set(NW_BENCH OFF CACHE BOOL "" FORCE)
