#!/usr/bin/env bash
# The SDK's example host against this build's plug-ins, the way a mod
# maker runs it, and each way a command line can go wrong:
#   example_host_test.sh <work folder> <example-host> <sample folder> <example.lua>
#                        <mapscript library> <corekit library> [<hudkit library>]
# With NW_RUNNER set (the 64-bit Wine loader, or qemu-i386 for the i686
# build), the program runs under it. Under Wine (WINEPREFIX set) the prefix
# is made here first, and waited for, so that no prefix set-up message
# mixes with the program's own.
set -euo pipefail
[ $# -ge 6 ] || { echo "usage: $0 <work> <example-host> <sample> <example.lua> <mapscript> <corekit> [<hudkit>]" >&2; exit 2; }
work=$1 program=$2 sample=$3 script=$4 mapscript=$5 corekit=$6 hudkit=${7:-}
runner=()
if [ -n "${NW_RUNNER:-}" ]; then
  runner=("$NW_RUNNER")
  if [ -n "${WINEPREFIX:-}" ] && [ ! -d "$WINEPREFIX" ]; then
    "$NW_RUNNER" wineboot --init >/dev/null 2>&1
    "$(dirname "$NW_RUNNER")/wineserver" -w
  fi
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
# The game folder: the sample with the example's level script in it.
cp -r "$sample" "$work/game"
cp "$script" "$work/game/scripts/example.lua"
mkdir "$work/empty"

# run <expected status> <stdout file> <stderr file> <argument>...
run() {
  local expected=$1 out=$2 err=$3 status=0
  shift 3
  "${runner[@]}" "$program" "$@" > "$out" 2> "$err" || status=$?
  # A Windows console program ends its lines with CR LF.
  sed -i 's/\r$//' "$out" "$err"
  [ "$status" = "$expected" ] || { cat "$out" "$err"; fail "$* ended with $status, not $expected"; }
}

# ---- the level runs: each of these lines in order ---------------------------------
client=()
[ -z "$hudkit" ] || client=("$hudkit")
run 0 "$work/out" "$work/err" "$work/game" "$mapscript" "${client[@]}"
[ ! -s "$work/err" ] || { cat "$work/err"; fail "the good run wrote to stderr"; }
expected=(
  "example: hello from the level script"
  "example: tick 1"
  "example: tick 2"
  "server: 12 frames, flag ticks = 2"
)
if [ -n "$hudkit" ]; then
  expected+=(
    "HUDKIT: the host has no root panel"
    "*** Initializing HUDKIT..."
    "HUDKIT: Loading package \"GameUI\"... (32)"
    "client: 10 frames, escape left to the host"
  )
fi
line=0
for want in "${expected[@]}"; do
  found=$(tail -n +$((line + 1)) "$work/out" | grep -nxF -m1 -- "$want" | cut -d: -f1) ||
    { cat "$work/out"; fail "no line '$want' after line $line"; }
  line=$((line + found))
done
# Two ticks in 1.2 s: a third would mean the timer ran off the host's clock.
[ "$(grep -c '^example: tick' "$work/out")" = 2 ] || { cat "$work/out"; fail "not two ticks"; }

# ---- failures: status and the message on stderr -------------------------------------
# status | the reason's words | arguments
cases=(
  "2|usage: example-host|$work/game"
  "1|cannot load the scripting plug-in|$work/game|$work/no-such-library"
  "1|not the scripting plug-in|$work/game|$corekit"
  "1|the level script did not load: example|$work/empty|$mapscript"
)
if [ -n "$hudkit" ]; then
  cases+=(
    "1|cannot load the UI plug-in|$work/game|$mapscript|$work/no-such-library"
    "1|not the UI plug-in|$work/game|$mapscript|$mapscript"
  )
fi
for entry in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry"
  run "${fields[0]}" "$work/case.out" "$work/case.err" "${fields[@]:2}"
  grep -qF -- "${fields[1]}" "$work/case.err" || { cat "$work/case.out" "$work/case.err"; fail "no '${fields[1]}' for ${fields[*]:2}"; }
done
echo "example host: the level and ${#cases[@]} failures as expected"
