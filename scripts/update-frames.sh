#!/usr/bin/env bash
# Regenerates the stored copies of the dev host's frames
# (devhost/tests/frames/), against which the frame tests hold every frame the
# sample's tours and the road of one event write. Run it when a change of the
# picture is meant, look at the new copies (git diff lists them) and commit
# them with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
[[ -f $dir/build.ninja ]] || cmake -S . -B "$dir" -G Ninja -DNW_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target devhost devhost_tests mapscript hudkit
NW_UPDATE_FRAMES=1 ctest --test-dir "$dir" --output-on-failure -R '^(SampleFrames|RoadOfOneEvent)\.'
git status --short devhost/tests/frames
