#!/usr/bin/env bash
# The main job: set up, build, and run the dev host on the bundled sample
# game folder. Extra arguments go to the dev host (see devhost --help text in
# devhost/main.cpp), for example: scripts/run-demo.sh --frames 50
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)" --target devhost
exec build/release/devhost/devhost --game sample --plugins build/release/plugins "$@"
