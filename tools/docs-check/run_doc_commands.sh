#!/usr/bin/env bash
# Runs the commands and examples of the mod makers' docs as they are written:
#   run_doc_commands.sh <kit folder> <work folder> <page.md>...
# <kit folder> is laid out as the unpacked Linux kit (bin/, plugins/, lib/,
# sample/); the build's test makes one of links into the build tree.
#
# Each page runs in a fresh copy of the kit folder (the sample copied, so a
# page's commands may write into it). Its fenced blocks, in order:
#   ```sh              each line a command, run in the copy; any failure fails
#   ```text            (right after an sh block) lines the output of that
#                      block's commands must hold, each as a whole line
#   ```<lang> <path>   a file the reader saves: written to <path> in the copy;
#                      the text line before the block names it (`<path>`),
#                      since a rendered page shows only the fence's language
#   ```lua example     a script example (the script reference's): run as
#                      the level script of the sample's courtyard world, in
#                      the dev host with the UI; it must check clean, and
#                      run without an error (its asserts hold)
#   ```bat             Windows commands; scripts/check-packages.sh runs them
# A command's output that names an unknown console command fails too.
# Any other fenced block fails the page: an example nobody runs would drift.
# Text indented by four spaces is not run (formats' layouts, sample output
# of commands that need an editor or a display).
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 <kit folder> <work folder> <page.md>..." >&2; exit 2; }
kit=$(cd "$1" && pwd -P)
work=$2
shift 2
mkdir -p "$work"
work=$(cd "$work" && pwd -P)

fail() { echo "docs: FAILED: $*" >&2; exit 1; }

# Splits a page into numbered block files and an index of "<n> <info>" lines.
split_blocks() {
  local page=$1 out=$2
  awk -v out="$out" '
    /^```/ {
      if (inside) { inside = 0; close(file); next }
      inside = 1; n++
      info = substr($0, 4)
      # The fence line hides its words after the first from a reader: a file
      # block must be named by the text line before it.
      printf "%03d %s\n", n, info > (out "/index")
      printf "%s\n", before > (out "/" sprintf("%03d", n) ".before")
      file = sprintf("%s/%03d", out, n)
      printf "" > file
      next
    }
    inside { print > file; next }
    NF { before = $0 }
  ' "$page"
  touch "$out/index"
}

# run_example <kit copy> <block>: the block as the level script of a game
# folder that is the sample with the courtyard's entities and no script.
# The entities' use functions are the courtyard script's, so they go too:
# the checker would rightly name each one the example does not define.
run_example() {
  local copy=$1 block=$2 game="$1/examples" out="$2.out"
  if [ ! -d "$game" ]; then
    cp -r "$copy/sample" "$game"
    rm -rf "$game/scripts" "$game/save"
    mkdir "$game/scripts"
    grep -v '^use ' "$game/maps/courtyard.ent" > "$game/maps/example.ent"
  fi
  cp "$block" "$game/scripts/example.lua"
  (cd "$copy" && bin/mapscript-check examples/scripts/example.lua && bin/devhost --game examples --map example --frames 30 --client) > "$out" 2>&1 ||
    { cat "$block" "$out"; return 1; }
  if grep -Eq "VM ERROR|^Unknown command: " "$out"; then
    cat "$block" "$out"; return 1
  fi
}

run_page() {
  local page=$1 name copy blocks
  name=$(basename "$page" .md)
  copy="$work/$name"
  blocks="$work/$name.blocks"
  rm -rf "$copy" "$blocks"
  mkdir -p "$copy" "$blocks"
  for entry in "$kit"/*; do
    case "${entry##*/}" in
      sample) cp -rL "$entry" "$copy/sample" ;;
      *) ln -s "$entry" "$copy/${entry##*/}" ;;
    esac
  done
  split_blocks "$page" "$blocks"
  local last="" commands=0 files=0 checks=0
  while read -r number lang path; do
    local block="$blocks/$number"
    case "$lang" in
      sh)
        [ -z "$path" ] || fail "$page: block $number: an sh block names no file"
        : > "$blocks/$number.out"
        while IFS= read -r line; do
          [ -n "$line" ] || continue
          echo "docs: $name: $line"
          (cd "$copy" && bash -c "$line") >> "$blocks/$number.out" 2>&1 ||
            { cat "$blocks/$number.out"; fail "$page: $line"; }
          commands=$((commands + 1))
        done < "$block"
        # A misspelt console line is no failure of the dev host's own.
        if grep -q "^Unknown command: " "$blocks/$number.out"; then
          cat "$blocks/$number.out"; fail "$page: block $number runs a console command nobody has"
        fi
        last="$blocks/$number.out"
        ;;
      text)
        if [ -z "$path" ]; then
          [ -n "$last" ] || fail "$page: block $number: output shown before any command"
          while IFS= read -r line; do
            [ -n "$line" ] || continue
            grep -Fxq -- "$line" "$last" || { cat "$last"; fail "$page: the output lacks the line: $line"; }
            checks=$((checks + 1))
          done < "$block"
          last=""
        else
          files=$((files + 1))
        fi
        ;;
      bat) ;;
      lua)
        if [ "$path" = example ]; then
          echo "docs: $name: example $number"
          run_example "$copy" "$block" || fail "$page: the example in block $number"
          path=""
          commands=$((commands + 1))
        else
          [ -n "$path" ] || fail "$page: block $number (\`\`\`lua) is neither an example nor a file"
          files=$((files + 1))
        fi
        ;;
      *)
        [ -n "$path" ] || fail "$page: block $number (\`\`\`$lang) is neither a command, an output nor a file"
        files=$((files + 1))
        ;;
    esac
    if [ -n "$path" ] && [ "$lang" != sh ]; then
      case "$path" in /*|*..*) fail "$page: block $number: $path leaves the kit folder" ;; esac
      grep -qF -- "\`$path\`" "$blocks/$number.before" ||
        fail "$page: block $number: the line before it does not name \`$path\` for the reader"
      mkdir -p "$copy/$(dirname "$path")"
      cp "$block" "$copy/$path"
    fi
  done < "$blocks/index"
  echo "docs: $name: $commands commands, $files files, $checks output lines"
}

for page in "$@"; do
  [ -f "$page" ] || fail "no page $page"
  run_page "$page"
done
echo "docs: passed"
