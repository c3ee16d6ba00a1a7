#!/usr/bin/env bash
# Builds the release kits and writes them to dist/:
#   nightwell-<version>-linux-x86_64.tar.gz   the Linux kit (plug-ins, dev host,
#                                             tools, sample, docs), relocatable
#   nightwell-<version>-win32.zip             the Windows kit: the modification's
#                                             folder nightwell/ (see docs/guide.md)
#   SHA256SUMS                                the sums of both
# It uses the build folders and settings of scripts/test.sh (build/release,
# build/win32), so after a test run it only packs. The versions come from the
# top-level CMakeLists.txt; the layout from cmake/NightwellPackage.cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=${NW_JOBS:-$(nproc)} # NW_JOBS: fewer, on a machine others build on too
configure() { local dir=$1; shift; cmake -S . -B "$dir" -G Ninja -DNW_WERROR=ON "$@" >/dev/null; }

configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
configure build/win32 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake

mkdir -p dist
rm -f dist/nightwell-*.tar.gz dist/nightwell-*.zip dist/SHA256SUMS
for dir in build/release build/win32; do
  cmake --build "$dir" -j"$jobs" --target nw_kit
  rm -rf "$dir/package"
  # cpack installs the kit's targets stripped into a staging folder and packs it.
  (cd "$dir" && cpack -B package >/dev/null)
  cp "$dir"/package/nightwell-*.tar.gz "$dir"/package/nightwell-*.zip dist/ 2>/dev/null || true
done
(cd dist && sha256sum nightwell-*-linux-x86_64.tar.gz nightwell-*-win32.zip > SHA256SUMS)
echo "package: written to dist/"
(cd dist && ls -l nightwell-* SHA256SUMS)
