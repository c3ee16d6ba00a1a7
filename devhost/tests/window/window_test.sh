#!/usr/bin/env bash
# The dev host's window on a virtual screen, driven as a user would: the
# mouse moved onto the keypad and clicked, a code typed on the numeric
# keypad, Esc, the console opened and a line typed into it, a resize, and
# Alt+F4. Each settled frame of the window (import -window) must equal the
# frame the dev host wrote at that moment, and the same input given headless
# through the console's "click" and "press" lines must give the same frames.
#
# Usage: window_test.sh <devhost> <plugin folder> <game folder> <output folder>
# It starts a virtual screen of its own (scripts/virtual_screen.sh) unless NW_WINDOW_TEST_SCREEN
# says it runs on one already. With NW_WINDOW_TEST_WINE naming the 64-bit
# Wine loader, <devhost> is devhost.exe and both runs go through Wine, in the
# prefix WINEPREFIX names (made on the first run); the prefix's server is
# waited for before the screen goes, so that the next run's programs do not
# meet a server still bound to a display that is gone.
#
# Both runs hold the stand-in view still (--still), so a frame depends on the
# UI alone, and take their input on standard input (--console) from a pipe.
# Every step waits for a line the dev host prints; a frame counts as settled
# when two screenshots in a row agree. The notify area (the console's last
# lines, which differ between the runs and name the screenshots themselves)
# is blanked before frames are compared.
set -euo pipefail

devhost=$1 plugins=$2 game=$3 out=$4

if [ -z "${NW_WINDOW_TEST_SCREEN:-}" ]; then
  NW_WINDOW_TEST_SCREEN=1 exec "$(dirname "$0")/../../../scripts/virtual_screen.sh" "$0" "$@"
fi
rm -rf "$out"
mkdir -p "$out/window" "$out/headless"
runner=()
wine=${NW_WINDOW_TEST_WINE:-}
if [ -n "$wine" ]; then
  : "${WINEPREFIX:?WINEPREFIX names a Wine prefix for this test alone}"
  export WINELOADER=$wine WINEPATH=$plugins
  runner=("$wine")
  "$wine" wineboot --init >/dev/null 2>&1
  wineserver -w
fi
# Polls for a printed line every this often; the wait itself has no bound
# but the test's (ctest's timeout stops a run that never prints it).
poll=0.05
# The notify area on the 640 x 480 frame: design y 44 and four lines.
notify_band="rectangle 0,40 639,106"

fail() {
  echo "window_test: $*" >&2
  for log in "$out"/*.log; do
    echo "--- the last lines of $log" >&2
    tail -n 12 "$log" >&2
  done
  exit 1
}

declare -A pid feed
# A failed step leaves no dev host behind (nor, under Wine, its server).
trap 'for p in "${pid[@]}"; do kill "$p" 2>/dev/null || true; done; [ -z "$wine" ] || wineserver -k 2>/dev/null || true' EXIT
start() { # start <run> <devhost options>...
  local run=$1; shift
  mkfifo "$out/$run.in"
  "${runner[@]}" "$devhost" --game "$game" --plugins "$plugins" --still --console --tick 0.05 \
    --shots "$out/$run" "$@" <"$out/$run.in" >"$out/$run.log" 2>&1 &
  pid[$run]=$!
  exec {fd}>"$out/$run.in"
  feed[$run]=$fd
}
say() { echo "$2" >&"${feed[$1]}"; } # say <run> <console line>
count() { grep -cF -- "$2" "$out/$1.log" || true; }
whole_lines() { grep -cxF -- "$2" "$out/$1.log" || true; } # lines that are the text alone
wait_count() { # wait_count <run> <text> <at least>
  until [ "$(count "$1" "$2")" -ge "$3" ]; do
    kill -0 "${pid[$1]}" 2>/dev/null || fail "$1 ended before printing \"$2\" (see $out/$1.log)"
    sleep "$poll"
  done
}
wait_line() { wait_count "$1" "$2" 1; }

masked() { convert "$1" -fill black -draw "$notify_band" "$2"; }
same() { compare -metric AE "$1" "$2" null: 2>/dev/null; }

# settle <run> <name> [<step before>]: screenshots until two in a row agree
# (and differ from the step before, when given: the input has arrived, which
# for a key that prints nothing is the only sign); the last one is
# <name>.png.
settle() {
  local run=$1 name=$2 before=${3:+$out/$1/$3.masked.png} i=0 previous=""
  while :; do
    local shot="$out/$run/${name}_$i.png"
    say "$run" "screenshot ${name}_$i"
    wait_line "$run" "wrote $shot"
    masked "$shot" "$shot.masked.png"
    if [ -n "$previous" ] && same "$previous.masked.png" "$shot.masked.png" &&
      ! { [ -n "$before" ] && same "$before" "$shot.masked.png"; }; then
      cp "$shot" "$out/$run/$name.png"
      cp "$shot.masked.png" "$out/$run/$name.masked.png"
      return
    fi
    previous=$shot
    i=$((i + 1))
  done
}

# The window shows the settled frame: its picture equals the dev host's.
grab() { # grab <name>
  import -window "$window" "$out/window/$1.grab.png"
  masked "$out/window/$1.grab.png" "$out/window/$1.grab.masked.png"
  same "$out/window/$1.grab.masked.png" "$out/window/$1.masked.png" ||
    fail "the window does not show the frame $1 (see $out/window/$1.grab.png)"
}

steps=(boxes_open one_box_closed boxes_closed keypad_open keypad_one keypad_one_nine_three keypad_closed)

# ---- the window
# The pointer starts at the screen's centre, where Windows' cursor starts:
# the Windows window, centred on the screen, is told of it as it appears,
# and that is the frame's centre, where the headless run's cursor is.
xdotool mousemove 512 384
start window --window
wait_line window "devhost: window open, 640x480, id "
if [ -n "$wine" ]; then
  # The id printed is the system's handle; the screen's window has the title.
  window=$(xdotool search --sync --name '^devhost$' | head -n 1)
else
  window=$(grep -o 'window open, 640x480, id 0x[0-9a-f]*' "$out/window.log" | sed 's/.* //')
fi
xdotool windowfocus "$window" 2>/dev/null || true
wait_line window "courtyard: crate back: true" # the script's two message boxes are queued
settle window boxes_open
grab boxes_open
xdotool key Escape # the keyboard hook closes the newer box
settle window one_box_closed boxes_open
grab one_box_closed
xdotool key Escape
settle window boxes_closed one_box_closed
grab boxes_closed
say window "fire gate_keypad"
settle window keypad_open
grab keypad_open
tones=$(count window "[sound] hudkit/tone")
xdotool mousemove --window "$window" 276 288 click 1 # the key "1"
wait_count window "[sound] hudkit/tone" $((tones + 1))
settle window keypad_one
grab keypad_one
# An open menu swallows bound keys (the UI's key filter) while its keypad
# keys still reach it (the keyboard hook): by the time the keypad's tones
# are printed, the bound key before them has been handled, and said nothing.
say window 'bind j "echo bound key j ran"'
say window "bind j"
wait_line window '"j" = "echo bound key j ran"'
xdotool key j KP_9 KP_3
wait_count window "[sound] hudkit/tone" $((tones + 3))
[ "$(whole_lines window "bound key j ran")" -eq 0 ] || fail "a bound key ran while the keypad was open"
settle window keypad_one_nine_three
grab keypad_one_nine_three
xdotool key Escape
settle window keypad_closed keypad_one_nine_three
grab keypad_closed
xdotool key j # no window open: the binding runs
until [ "$(whole_lines window "bound key j ran")" -ge 1 ]; do
  kill -0 "${pid[window]}" 2>/dev/null || fail "the bound key never ran"
  sleep "$poll"
done

# The console key opens the console at once, so that what is typed right
# after it is the console's; Enter runs the line as the operator's, and the
# console key closes the console again.
xdotool key grave
xdotool type "echo typed into the window"
xdotool key Return
wait_line window "] echo typed into the window"
wait_count window "typed into the window" 2
say window "screenshot console_open"
wait_line window "wrote $out/window/console_open.png"
import -window "$window" "$out/window/console_open.grab.png"
xdotool key grave

# A resize snaps to the largest size the UI supports that fits.
xdotool windowsize "$window" 900 700
wait_line window "devhost: window 800x600, frames 640x480"
xdotool getwindowgeometry "$window" | grep -q "Geometry: 800x600" || fail "the window was not snapped to 800x600"
say window "screenshot resized"
wait_line window "wrote $out/window/resized.png"
import -window "$window" "$out/window/resized.grab.png"
# The mouse in the scaled window lands on the frame's pixels: the key "1"
# at 276, 288 of the frame is at 345, 360 of the 800 x 600 window.
say window "fire gate_keypad"
settle window keypad_scaled
tones=$(count window "[sound] hudkit/tone")
xdotool mousemove --window "$window" 345 360 click 1
wait_count window "[sound] hudkit/tone" $((tones + 1))
tone_lines() { grep -F "[sound] hudkit/tone" "$out/window.log"; }
# The first tone of the run was the key "1", clicked in the unscaled window.
[ "$(tone_lines | tail -n 1)" = "$(tone_lines | head -n 1)" ] ||
  fail "a click in the scaled window did not press the key 1"
import -window "$window" "$out/window/keypad_scaled.grab.png"

# Alt+F4 ends the run cleanly.
xdotool key alt+F4
wait_line window "devhost: window closed"
status=0
wait "${pid[window]}" || status=$?
[ "$status" -eq 0 ] || fail "the dev host ended with status $status after the window closed"
grep -q "server frames run" "$out/window.log" || fail "the run did not end with its summary"

# ---- the same input headless, in real time (--watch) like the window's
start headless --watch --frames 100000
wait_line headless "courtyard: crate back: true"
settle headless boxes_open
say headless "press escape"
settle headless one_box_closed boxes_open
say headless "press escape"
settle headless boxes_closed one_box_closed
say headless "fire gate_keypad"
settle headless keypad_open
tones=$(count headless "[sound] hudkit/tone")
say headless "click 276 288"
wait_count headless "[sound] hudkit/tone" $((tones + 1))
settle headless keypad_one
say headless "press kp_9"
say headless "press kp_3"
wait_count headless "[sound] hudkit/tone" $((tones + 3))
settle headless keypad_one_nine_three
say headless "press escape"
settle headless keypad_closed keypad_one_nine_three
say headless quit
wait "${pid[headless]}" || fail "the headless run failed (see $out/headless.log)"

for step in "${steps[@]}"; do
  same "$out/window/$step.masked.png" "$out/headless/$step.masked.png" ||
    fail "the window's frame $step differs from the headless one"
done
[ -z "$wine" ] || wineserver -w
echo "window_test: ${#steps[@]} frames of the window equal its own and the headless ones"
