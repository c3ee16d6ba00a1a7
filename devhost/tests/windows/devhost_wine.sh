#!/usr/bin/env bash
# devhost_wine.sh - the x86-64 devhost.exe under the 64-bit Wine, in a Wine
# prefix of the test's own (WINEPREFIX), one kind of run per call:
#   main-job <devhost.exe> <plugins> <sample> <folder> <Linux build>
#       the sample's main job (every tour screenshot and the last frame) run
#       from <folder>/windows, and by the Linux build's dev host from
#       <folder>/linux; the Windows run must end with status 0 and without a
#       VM error or an unknown command, and its console and every frame must
#       be the Linux run's, byte for byte.
#   watch <devhost.exe> <plugins> <folder>
#       --watch on a level of the test's own with the console read from a
#       pipe: an edit of the script is seen and reloaded, and "quit" typed
#       into the pipe ends the run.
#   console <devhost.exe> <plugins> <folder>
#       the operator's console on a terminal (a pseudo-terminal, which Wine
#       makes the program's console): a typed line with Cyrillic text runs
#       and its output shows as typed, and "quit" ends the run.
#   debugger <devhost.exe> <plugins> <sample> <debug_attach.exe> <folder>
#       --debug-wait on the sample: debug_attach.exe, another Windows
#       program, attaches over the debugger's socket, stops at a breakpoint
#       and leaves; the level then runs to its end.
# Every wait is for a line the programs print; the limit only bounds it.
set -euo pipefail
wine=${WINELOADER:?WINELOADER names the 64-bit Wine loader}
: "${WINEPREFIX:?WINEPREFIX names a Wine prefix for this test alone}"
kind=$1
shift
wait_limit=180

fail() {
  echo "FAIL: $*" >&2
  for file in "${shown[@]}"; do
    [ -f "$file" ] && { echo "--- $file" >&2; tail -n 40 "$file" >&2; }
  done
  exit 1
}
shown=()

# Waits until file $2 holds a line matching the regular expression $1 while
# process $3 runs (or has printed it before it ended).
wait_for() {
  local pattern=$1 file=$2 pid=$3 waited=0
  until grep -Eq "$pattern" "$file" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || grep -Eq "$pattern" "$file" 2>/dev/null ||
      fail "the program ended before printing '$pattern'"
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((wait_limit * 10)) ] || fail "no '$pattern' after ${wait_limit}s"
  done
}

# wait_for on what a terminal shows: file $2 without its control sequences
# (a cursor step to the right is a space).
wait_on_screen() {
  local pattern=$1 file=$2 pid=$3 waited=0
  until screen "$file" | grep -Eq "$pattern"; do
    kill -0 "$pid" 2>/dev/null || screen "$file" | grep -Eq "$pattern" ||
      fail "the program ended before showing '$pattern'"
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((wait_limit * 10)) ] || fail "no '$pattern' on the screen after ${wait_limit}s"
  done
}
screen() { sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$1" 2>/dev/null; }

# Waits for background process $1 to end by itself; its exit status goes
# to $status.
wait_end() {
  local pid=$1 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((wait_limit * 10)) ] || { kill -9 "$pid" 2>/dev/null; fail "the program did not end"; }
  done
  status=0
  wait "$pid" || status=$?
}

# The prefix is made once and reused; the wine server of a running prefix
# is left to end by itself after the last program.
"$wine" wineboot --init >/dev/null 2>&1
wineserver -w

case $kind in
main-job)
  devhost=$1 plugins=$2 sample=$3 folder=$4 linux=$5
  linux_devhost=$linux/devhost/devhost
  [ -x "$linux_devhost" ] || fail "$linux_devhost is missing: build the Linux dev host first (NW_LINUX_BUILD_DIR)"
  rm -rf "$folder" && mkdir -p "$folder/windows" "$folder/linux"
  shown=("$folder/windows/console.txt" "$folder/windows/errors.txt")
  # The console, which the frames show, names the files it writes: both
  # runs write them under the same relative names.
  job=(--game "$sample" --frames 200 --shots frames --exec "exec hud_tour.cfg" --exec "exec menu_tour.cfg"
       --png frames/sample_frame.png)
  status=0
  (cd "$folder/windows" && WINEPATH=$plugins "$wine" "$devhost" --plugins "$plugins" "${job[@]}" \
    >console.txt 2>errors.txt) || status=$?
  [ "$status" = 0 ] || fail "the main job ended with status $status"
  ! grep -Eq '\*\*\* VM ERROR|Unknown command' "$folder/windows/console.txt" || fail "the main job reported an error"
  grep -q '^devhost: 200 server frames run' "$folder/windows/console.txt" || fail "the main job did not run its frames"
  (cd "$folder/linux" && "$linux_devhost" --plugins "$linux/plugins" "${job[@]}" >console.txt) ||
    fail "the Linux build's main job failed"
  cmp "$folder/linux/console.txt" "$folder/windows/console.txt" || fail "the consoles differ"
  frames=0
  for reference in "$folder"/linux/frames/*.png; do
    cmp "$reference" "$folder/windows/frames/${reference##*/}" || fail "frame ${reference##*/} differs"
    frames=$((frames + 1))
  done
  [ "$frames" -gt 0 ] || fail "the Linux build's main job wrote no frames"
  [ "$(ls "$folder/windows/frames" | wc -l)" = "$frames" ] || fail "the Windows run wrote frames the Linux run did not"
  echo "main job under Wine: console and $frames frames identical to the Linux build's"
  ;;
watch)
  devhost=$1 plugins=$2 folder=$3
  rm -rf "$folder" && mkdir -p "$folder/game/scripts"
  script=$folder/game/scripts/level.lua
  console=$folder/console.txt
  shown=("$console")
  printf 'ConPrint("level version 1\\n")\n' >"$script"
  # An old time, so that the edits below change it whatever the clock's
  # resolution.
  touch -d '2001-01-01 00:00:00' "$script"
  mkfifo "$folder/input"
  (cd "$folder" && WINEPATH=$plugins exec "$wine" "$devhost" --game game --plugins "$plugins" --map level \
    --watch --console --tick 0.05 --frames 100000000 <input >console.txt 2>&1) &
  pid=$!
  exec 3>"$folder/input" # the pipe's writer, held open until "quit"
  wait_for '^level version 1$' "$console" "$pid"
  # The watch takes its first look at the files at a frame after the level
  # started, and an edit before that look is the state it starts from. So
  # the edit is made again, each time with a time of its own, until the
  # reload shows.
  edits=0
  until grep -q '^reload: level$' "$console"; do
    kill -0 "$pid" 2>/dev/null || grep -q '^reload: level$' "$console" || fail "the watched run ended"
    edits=$((edits + 1))
    [ "$edits" -lt $((wait_limit * 10)) ] || fail "no reload after ${wait_limit}s of edits"
    printf 'ConPrint("level version 2\\n")\n' >"$script"
    touch -d "@$((1009843200 + edits))" "$script"
    sleep 0.1
  done
  wait_for '^level version 2$' "$console" "$pid"
  echo quit >&3
  wait_end "$pid"
  exec 3>&-
  [ "$status" = 0 ] || fail "the watched run ended with status $status"
  grep -Eq '^devhost: [0-9]+ server frames run' "$console" || fail "no end of run on the console"
  echo "--watch under Wine: the edit was reloaded, \"quit\" from the pipe ended the run"
  ;;
console)
  devhost=$1 plugins=$2 folder=$3
  rm -rf "$folder" && mkdir -p "$folder/game/scripts"
  shown=("$folder/screen.txt")
  printf 'ConPrint("level up\\n")\n' >"$folder/game/scripts/level.lua"
  mkfifo "$folder/keys"
  command=$(printf '%q ' env WINEPATH="$plugins" "$wine" "$devhost" --game game --plugins "$plugins" --map level \
    --frames 100000000 --tick 0.05)
  (cd "$folder" && exec script -qfc "$command" /dev/null <keys >screen.txt 2>&1) &
  pid=$!
  exec 3>"$folder/keys" # the keyboard, held until "quit"
  wait_on_screen '^level up' "$folder/screen.txt" "$pid"
  printf 'echo \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, console\r' >&3
  # The typed line shows as typed; the output of echo starts its own line.
  wait_on_screen $'^\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, console$' "$folder/screen.txt" "$pid"
  printf 'quit\r' >&3
  wait_end "$pid"
  exec 3>&-
  [ "$status" = 0 ] || fail "the console run ended with status $status"
  screen "$folder/screen.txt" | grep -Eq '^devhost: [0-9]+ server frames run' || fail "no end of run on the screen"
  echo "console under Wine: a typed line ran with its Cyrillic text whole, \"quit\" ended the run"
  ;;
debugger)
  devhost=$1 plugins=$2 sample=$3 attach=$4 folder=$5
  rm -rf "$folder" && mkdir -p "$folder"
  console=$folder/console.txt
  shown=("$console" "$folder/attach.txt")
  # A port found free may be taken before the dev host binds it: it then
  # says it cannot listen, and another port is tried.
  token=
  for attempt in 1 2 3; do
    port=$((20000 + (RANDOM % 30000)))
    (cd "$folder" && WINEPATH=$plugins exec "$wine" "$devhost" --game "$sample" --plugins "$plugins" \
      --frames 25 --tick 0.1 --debug-wait --debug-port "$port" >console.txt 2>&1) &
    pid=$!
    wait_for "debugger (listening on 127\\.0\\.0\\.1:$port, token |cannot listen)" "$console" "$pid"
    token=$(sed -n "s/^mapscript: debugger listening on 127\\.0\\.0\\.1:$port, token \\([0-9a-f]*\\)$/\\1/p" "$console")
    [ -z "$token" ] || break
    wait_end "$pid"
  done
  [ -n "$token" ] || fail "the dev host found no port to listen on"
  status=0
  WINEPATH=$plugins "$wine" "$attach" "$port" "$token" >"$folder/attach.txt" 2>&1 || status=$?
  [ "$status" = 0 ] || { kill -9 "$pid" 2>/dev/null; fail "the debugger client failed (status $status)"; }
  wait_end "$pid"
  [ "$status" = 0 ] || fail "the debugged dev host ended with status $status"
  grep -q 'set up done' "$console" || fail "the level did not run on after the debugger left"
  cat "$folder/attach.txt"
  echo "debugger under Wine: attached to devhost.exe on port $port"
  ;;
*)
  echo "usage: devhost_wine.sh main-job|watch|console|debugger ..." >&2
  exit 2
  ;;
esac
