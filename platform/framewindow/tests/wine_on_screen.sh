#!/usr/bin/env bash
# wine_on_screen.sh - runs one Windows test program under the 64-bit Wine on a
# virtual screen of its own (a window needs a display under Wine), in the
# Wine prefix WINEPREFIX names, made on the first run. The prefix's server is
# waited for before the screen goes, so that the next program in the prefix
# does not meet a server still bound to a display that is gone.
#
# Usage: wine_on_screen.sh <program.exe> [arguments...]
# (WINELOADER names the 64-bit Wine loader.)
set -euo pipefail
: "${WINELOADER:?WINELOADER names the 64-bit Wine loader}" "${WINEPREFIX:?WINEPREFIX names a Wine prefix for the test}"

if [ -z "${NW_ON_SCREEN:-}" ]; then
  exec env NW_ON_SCREEN=1 "$(dirname "$0")/../../../scripts/virtual_screen.sh" "$0" "$@"
fi
"$WINELOADER" wineboot --init >/dev/null 2>&1
wineserver -w
status=0
"$WINELOADER" "$@" || status=$?
wineserver -w
exit "$status"
