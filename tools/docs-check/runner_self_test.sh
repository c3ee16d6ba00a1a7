#!/usr/bin/env bash
# The runner of the docs' commands fails a page for each way a page can
# drift from the kit, and passes one that agrees:
#   runner_self_test.sh <work folder> <sample folder> <plugin folder> <program>...
set -euo pipefail
work=$1 sample=$2 plugins=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/pages"
fence='```'

# page <name> <body>: a page file of that body, with ``` for the fences.
page() { printf '%s\n' "${2//@@/$fence}" > "$work/pages/$1.md"; }

page agrees '# A page that agrees
`game/scripts/hello.lua`:
@@lua game/scripts/hello.lua
ConPrint("hello: " .. SetBits(1, 2))
@@

@@sh
bin/devhost --game game --map hello --frames 1
@@

@@text
hello: 3
@@

@@lua example
assert(vector(3, 4, 0):length() == 5)
@@'
page output_drifted '`game/scripts/hello.lua`:
@@lua game/scripts/hello.lua
ConPrint("hello")
@@
@@sh
bin/devhost --game game --map hello --frames 1
@@
@@text
hello, world
@@'
page command_fails '@@sh
bin/strpack dump missing/system/none.dat
@@'
page unknown_console_command '`game/scripts/hello.lua`:
@@lua game/scripts/hello.lua
ConPrint("hello")
@@
@@sh
bin/devhost --game game --map hello --frames 1 --exec "set_them 1"
@@'
page example_fails '@@lua example
assert(SetBits(1, 2) == 4)
@@'
page example_misspelt '@@lua example
ConPrnt("a misspelt function")
@@'
page block_not_run '@@lua
ConPrint("shown but run by nobody")
@@'
page file_unnamed 'Save this:
@@lua game/scripts/hello.lua
ConPrint("hello")
@@'
page file_outside '`../outside.txt`:
@@text ../outside.txt
a file above the kit folder
@@'

# What each failing page must be failed for.
declare -A reason=(
  [output_drifted]="the output lacks the line: hello, world"
  [command_fails]="bin/strpack dump missing/system/none.dat"
  [unknown_console_command]="runs a console command nobody has"
  [example_fails]="the example in block 001"
  [example_misspelt]="the example in block 001"
  [block_not_run]="is neither an example nor a file"
  [file_outside]="leaves the kit folder"
  [file_unnamed]="does not name \`game/scripts/hello.lua\` for the reader"
)

failed=0
for md in "$work"/pages/*.md; do
  name=$(basename "$md" .md)
  status=0
  "$here/docs_test.sh" "$work/$name" "$sample" "$plugins" "$md" "$@" > "$work/$name.log" 2>&1 || status=$?
  if [ "$name" = agrees ]; then
    [ "$status" = 0 ] || { cat "$work/$name.log"; echo "runner self-test: $name failed"; failed=1; }
  else
    [ "$status" != 0 ] || { cat "$work/$name.log"; echo "runner self-test: $name passed"; failed=1; }
    grep "^docs: FAILED: " "$work/$name.log" | grep -qF -- "${reason[$name]}" ||
      { cat "$work/$name.log"; echo "runner self-test: $name failed, but not for: ${reason[$name]}"; failed=1; }
  fi
done
[ "$failed" = 0 ] && echo "runner self-test: passed"
exit "$failed"
