#!/usr/bin/env bash
# virtual_screen.sh - runs a command on a virtual X screen of its own.
#
# Usage: virtual_screen.sh [-s "<Xvfb options>"] <command> [arguments...]
#
# The X server picks a free display number itself (-displayfd) and says
# which once it accepts connections. Choosing the number first and starting
# the server after, as xvfb-run -a does, races other screens started at the
# same moment: two tests can pick one number, and the loser's command then
# talks to the winner's server, whose cookie it lacks.
set -euo pipefail

screen_options="-screen 0 1024x768x24"
if [ "${1:-}" = "-s" ]; then
  screen_options=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: virtual_screen.sh [-s \"<Xvfb options>\"] <command> [arguments...]" >&2; exit 2; }

dir=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
# shellcheck disable=SC2086 # the options are words for the server
Xvfb -displayfd 3 -nolisten tcp $screen_options 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "virtual_screen: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
