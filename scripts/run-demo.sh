#!/usr/bin/env bash
# The main job: set up, build, check the bundled sample game folder's map
# scripts with mapscript-check, and run the dev host on it: the server runs
# the sample level's script and prints its console, the client plays the HUD
# tour (sample/hud_tour.cfg), writing its frames to build/hud_frames/, and
# writes the last frame to
# build/sample_frame.png. Extra arguments go to the dev host (its options are
# listed at the top of devhost/main.cpp), for example --frames 50.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc)" --target devhost mapscript-check
echo "$ mapscript-check sample"
if build/release/tools/mapscript-check/mapscript-check sample; then
  echo "mapscript-check: no findings in sample/scripts"
fi
exec build/release/devhost/devhost --game sample --plugins build/release/plugins \
  --shots build/hud_frames --exec "exec hud_tour.cfg" --png build/sample_frame.png "$@"
