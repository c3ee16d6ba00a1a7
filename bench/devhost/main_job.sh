#!/usr/bin/env bash
# main_job.sh - the README's main job (the dev host on the sample with both
# tours, writing its frames) timed in CPU seconds, two builds side by side:
# runs alternate between them, so both see the same machine, and the median
# of each and their ratio are printed. Each run is five jobs in a row, timed
# together: one job takes a few hundredths of a second, near the clock's
# 0.01 s steps.
#
#   bench/devhost/main_job.sh <build folder> <other build folder> [runs]
#
# e.g. build/release against a build of an older commit.
set -euo pipefail
cd "$(dirname "$0")/../.."
[[ $# -ge 2 ]] || { echo "usage: $0 <build> <other build> [runs]" >&2; exit 2; }
runs=${3:-9}
game=$PWD/sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

jobs_per_run=5

job() { # one main job of build $1
  local build=$1 shots=$work/shots
  rm -rf "$shots"; mkdir -p "$shots"
  "$build/devhost/devhost" --quiet --game "$game" \
    --plugins "$build/plugins" --frames 200 --shots "$shots" \
    --exec "exec hud_tour.cfg" --exec "exec menu_tour.cfg" --png "$shots/sample_frame.png" >/dev/null
}
export -f job
export game work

cpu_of() { # prints user+system seconds of one main job of build $1 (the mean of a run)
  /usr/bin/time -f '%U %S' -o "$work/time" bash -c "for ((j = 0; j < $jobs_per_run; ++j)); do job '$1'; done"
  awk -v n="$jobs_per_run" '{ printf "%.4f\n", ($1 + $2) / n }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

: >"$work/a"; : >"$work/b"
for ((i = 0; i < runs; ++i)); do
  cpu_of "$1" >>"$work/a"
  cpu_of "$2" >>"$work/b"
done
a=$(median <"$work/a"); b=$(median <"$work/b")
printf 'main job CPU seconds, median of %d runs: %s %s, %s %s; ratio %.3f\n' \
  "$runs" "$1" "$a" "$2" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print (b > 0 ? a / b : 0) }')"
