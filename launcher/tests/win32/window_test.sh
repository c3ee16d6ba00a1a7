#!/usr/bin/env bash
# window_test.sh - nightwell.exe on a virtual screen under the 64-bit Wine,
# driven as a player would, in an engine folder of its own:
#   1. first run: the window's layout, caption and fade as the program
#      reports them, a screenshot, the hover colour (second screenshot), then
#      Enter in box 1's open list runs Continue: gfx.cfg, the backup, the
#      installed shim, running.ini, the registry values and the engine's
#      start are checked;
#   2. "-setup": the stored choices (one beyond its box's items shows as
#      no selection); a new level sets the option boxes; a double click on
#      the title opens the web page once; Esc in box 3's open list ends it
#      with nothing written;
#   3. a later run: no window, Continue with the stored choices, gfx.cfg
#      left alone;
#   4. an engine that cannot start: "Failed to start hl.exe!", and the
#      window stays;
#   5. an automatic start without hl.exe: the window, with its caption
#      (third screenshot); the player puts the engine back, picks
#      "Максимальное" and presses Enter: gfx.cfg is rewritten and all
#      eleven choices stored, as from a first run.
# Usage (under scripts/virtual_screen.sh, with WINEPREFIX and WINELOADER set):
#   window_test.sh <nightwell.exe> <engine stand-in .exe> <folder for files and pictures>
set -euo pipefail
launcher_exe=$1 standin_exe=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
wine=${WINELOADER:?WINELOADER names the 64-bit Wine loader}
# Wine needs several seconds to start a program; waits are for lines, this
# only bounds them.
wait_limit=90

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until the report holds a line matching the regular expression $1.
wait_for() {
  local pattern=$1 waited=0
  until grep -Eq "$pattern" "$report" 2>/dev/null; do
    kill -0 "$launcher_pid" 2>/dev/null || grep -Eq "$pattern" "$report" 2>/dev/null ||
      fail "the launcher ended before reporting '$pattern'"
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt $((wait_limit * 5)) ] || fail "no '$pattern' in the report after ${wait_limit}s"
  done
}

# Waits for the launcher to end by itself.
wait_end() {
  local waited=0
  while kill -0 "$launcher_pid" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt $((wait_limit * 5)) ] || fail "the launcher did not end"
  done
}

# Starts the launcher from its own folder with a fresh report.
start_launcher() {
  report=$out/report-$1.txt
  shift
  rm -f "$report"
  (cd "$game" && NIGHTWELL_REPORT=$report exec "$wine" nightwell.exe "$@") &
  launcher_pid=$!
}

# Answers the message box (the system's default caption, "Error") with
# Enter once it is on the screen, giving it the keyboard first, until the
# report has the line $1 that follows the box. The box takes keys only some
# moments after it appears; Enter is sent again only when the line has not
# come for a while, so no key too many reaches the window.
answer_message_box() {
  local box tries=0 waited
  box=$(timeout "$wait_limit" xdotool search --sync --onlyvisible --name '^Error$' | head -n 1) ||
    fail "no message box on the screen"
  until grep -Eq "$1" "$report"; do
    [ "$tries" -lt 10 ] || fail "the message box does not take Enter"
    xdotool windowfocus "$box" key Return 2>/dev/null || true
    tries=$((tries + 1))
    for waited in $(seq 15); do
      grep -Eq "$1" "$report" && break
      sleep 0.2
    done
  done
}

# A click on a bare spot of the window makes sure it has the keyboard.
activate_window() { xdotool mousemove $((left + 20)) $((top + 20)) click 1; }

registry() { "$wine" reg "$@" 2>/dev/null | tr -d '\r'; }

# Enter runs Continue, which ends the launcher after writing gfx.cfg as the
# file $1 beside this script has it (with CR LF line ends).
continue_with_enter() {
  xdotool key Return
  wait_end
  grep -qx end "$report" || fail "Enter did not end the launcher"
  sed 's/$/\r/' "$here/$1" | cmp - "$game/gfx.cfg" || fail "gfx.cfg differs from $1"
}

# Fails unless the stored values are the pairs NAME=VALUE given.
expect_registry() {
  local values pair
  values=$(registry query 'HKCU\Software\Brassmoor\Nightwell\Settings')
  for pair in "$@"; do
    echo "$values" | grep -Eq "^ +${pair%=*} +REG_SZ +${pair#*=}$" || fail "registry lacks $pair:"$'\n'"$values"
  done
}

# How many pixels of the colour $2 (#RRGGBB) the picture $1 has inside the
# window's client rectangle $3 (x y width height).
pixels_of() {
  local picture=$1 colour=$2
  read -r x y w h <<<"$3"
  convert "$picture" -crop "${w}x$h+$((left + x))+$((top + y))" +repage -format %c histogram:info:- |
    awk -v c="$colour" '$3 == c { n += $1 } END { print n + 0 }'
}

# The engine folder: the stand-in as hl.exe, a library to be backed up, and
# two levels below it the launcher with a shim file beside it.
engine=$out/engine
game=$engine/mods/nightwell
rm -rf "$engine"
mkdir -p "$game"
cp "$standin_exe" "$engine/hl.exe"
printf 'first library' >"$engine/opengl32.dll"
cp "$launcher_exe" "$game/nightwell.exe"
printf 'the shim' >"$game/nightdrv.dll"

# A prefix whose first start was cut short (seen once on a loaded machine:
# "could not load kernel32.dll") stays broken for every later start, so a
# failed start makes the prefix anew once before the test gives up.
start_prefix() { "$wine" wineboot --init >/dev/null 2>&1 && wineserver -w; }
if ! start_prefix; then
  wineserver -k 2>/dev/null || true
  rm -rf "${WINEPREFIX:?}"
  start_prefix || fail "Wine cannot start a prefix in $WINEPREFIX"
fi
registry delete 'HKCU\Software\Brassmoor' /f >/dev/null || true
# The double click below is two clicks sent one after the other; the
# longest double-click time the system allows keeps a busy machine's delay
# between them from splitting it into two single clicks.
registry add 'HKCU\Control Panel\Mouse' /v DoubleClickSpeed /t REG_SZ /d 5000 /f >/dev/null

# ---- 1. first run ----
start_launcher first
wait_for '^faded '
missing=$(grep -Fxv -f "$report" "$here/window_expected.txt" || true)
[ -z "$missing" ] || fail "report lacks expected lines:"$'\n'"$missing"$'\n'"report:"$'\n'"$(cat "$report")"
read -r _ screen_w screen_h < <(grep '^screen ' "$report")
read -r _ left top width height < <(grep '^window ' "$report")
[ "$left" -eq $(((screen_w - 361) / 2)) ] && [ "$top" -eq $(((screen_h - 432) / 2)) ] ||
  fail "window at $left,$top is not centred on ${screen_w}x$screen_h"
import -window root "$out/launcher_window.png"
# The mouse over "Продолжить" (Label1: 176, 400, 106 x 22) turns it white.
xdotool mousemove $((left + 229)) $((top + 411))
wait_for '^hover Label1$'
sleep 0.3 # the repaint follows the report line
import -window root "$out/launcher_window_hover.png"
label1='176 400 106 22'
[ "$(pixels_of "$out/launcher_window.png" '#00FFFF' "$label1")" -gt 50 ] &&
  [ "$(pixels_of "$out/launcher_window.png" '#FFFFFF' "$label1")" -eq 0 ] || fail "Continue is not drawn aqua"
[ "$(pixels_of "$out/launcher_window_hover.png" '#FFFFFF' "$label1")" -gt 50 ] &&
  [ "$(pixels_of "$out/launcher_window_hover.png" '#00FFFF' "$label1")" -eq 0 ] || fail "Continue is not white under the mouse"
activate_window
wait_for '^hover none$'
# Box 1 has the focus; Enter in its open list picks "Высокое" again and
# continues.
xdotool key F4
wait_for '^list open 1$'
continue_with_enter high_preset_gfx.txt
[ "$(cat "$engine/opengl32.dl~")" = 'first library' ] || fail "backup is not the first library"
[ "$(cat "$engine/opengl32.dll")" = 'the shim' ] || fail "the shim was not installed"
[ -f "$game/running.ini" ] && [ ! -s "$game/running.ini" ] || fail "running.ini is not there and empty"
ls "$engine" | grep -v -x -e hl.exe -e opengl32.dll -e 'opengl32.dl~' -e hl_record.txt -e mods &&
  fail "stray files in the engine folder"
expect_registry NotFirstRun=1 Setting1=2 Setting2=1 Setting3=1 Setting4=0 Setting5=2 Setting6=2 \
                Setting7=3 Setting8=1 Setting9=1 Setting10=2 Setting11=2
engine_folder=$("$wine" winepath -w "$engine" 2>/dev/null | tr -d '\r')
record=$(tr -d '\r' <"$engine/hl_record.txt")
echo "$record" | grep -Eq '^command "[^"]*\\mods\\nightwell\\\.\.\\\.\.\\hl\.exe" -gl -32bpp -game nightwell .*nightwell\.exe"?$' ||
  fail "engine command line: $record"
folder=$(echo "$record" | sed -n 's/^folder //p')
[ "${folder%\\}" = "${engine_folder%\\}" ] || fail "engine folder: '$folder', expected '$engine_folder'"

# ---- 2. "-setup", then Esc: the stored choices, nothing written ----
rm "$engine/hl_record.txt"
printf 'kept' >"$game/gfx.cfg"
registry add 'HKCU\Software\Brassmoor\Nightwell\Settings' /v Setting8 /t REG_SZ /d 5 /f >/dev/null
start_launcher setup -setup
wait_for '^shown$'
grep -qx 'box 7 256 295 81 21 list item_height 13 selected 3' "$report" || fail "-setup did not show the stored choices"
grep -qx 'box 8 256 319 81 21 list item_height 13 selected -1' "$report" || fail "an index beyond the items is not shown as no selection"
wait_for '^faded '
activate_window
# Box 1 has the focus: the next level is "Максимальное" and its row.
xdotool key Down
wait_for '^preset 3 1 1 1 3 3 3 1 1 3 2$'
xdotool mousemove $((left + 185)) $((top + 19)) click --repeat 2 --delay 50 1
wait_for '^open https://brassmoor.example/nightwell/$'
xdotool key Tab Tab F4
wait_for '^list open 3$'
xdotool key Escape
wait_end
# Both clicks were handled before the Esc that ended it.
[ "$(grep -c '^open ' "$report")" -eq 1 ] || fail "a double click on the title opened the page more than once"
[ "$(cat "$game/gfx.cfg")" = kept ] && [ ! -e "$engine/hl_record.txt" ] || fail "Esc wrote or started something"
registry query 'HKCU\Software\Brassmoor\Nightwell\Settings' | grep -Eq '^ +Setting1 +REG_SZ +2$' ||
  fail "Esc stored the new level"

# ---- 3. a later run: no window, the stored choices, gfx.cfg left alone ----
start_launcher auto
wait_end
grep -q '^shown$' "$report" && fail "the automatic start showed the window"
[ "$(cat "$game/gfx.cfg")" = kept ] || fail "the automatic start rewrote gfx.cfg"
grep -q '^command .* -game nightwell ' "$engine/hl_record.txt" || fail "the automatic start did not start the engine"

# ---- 4. an engine that cannot start: the message, and the window stays ----
printf 'not a program' >"$engine/hl.exe"
start_launcher broken
wait_for '^message Failed to start hl.exe!$'
answer_message_box '^shown$'
kill -0 "$launcher_pid" || fail "the launcher ended after a failed start"
wait_for '^faded '
activate_window
xdotool key Escape
wait_end

# ---- 5. an automatic start without hl.exe: a window that keeps the choices ----
rm "$engine/hl.exe"
start_launcher missing
wait_for '^message Failed to start hl.exe!$'
answer_message_box '^shown$'
grep -qx 'caption Nightwell: Emberfall' "$report" || fail "the window after a failed start has no title:"$'\n'"$(cat "$report")"
wait_for '^faded '
import -window root "$out/launcher_window_after_failed_start.png"
cp "$standin_exe" "$engine/hl.exe"
activate_window
# Box 1 has the focus and the stored "Высокое": the next level is
# "Максимальное" and its row.
xdotool key Down
wait_for '^preset 3 1 1 1 3 3 3 1 1 3 2$'
continue_with_enter max_preset_gfx.txt
expect_registry NotFirstRun=1 Setting1=3 Setting2=1 Setting3=1 Setting4=1 Setting5=3 Setting6=3 \
                Setting7=3 Setting8=1 Setting9=1 Setting10=3 Setting11=2
grep -q '^command .* -game nightwell ' "$engine/hl_record.txt" || fail "the engine was not started"
echo "window test passed; pictures in $out"
