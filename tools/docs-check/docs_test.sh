#!/usr/bin/env bash
# One page of the docs run against the build tree, as run_doc_commands.sh
# runs it against an unpacked kit:
#   docs_test.sh <work folder> <sample folder> <plugin folder> <page.md> <program>...
# The kit folder it hands over is made of links: bin/<program> to each
# program, plugins/, sample/ (which the runner copies) and, in sdk/, the
# plug-ins' headers and the SDK's example. The programs find
# the plug-ins beside their own folder once the links are followed, as in
# the kit.
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: $0 <work> <sample> <plugins> <page.md> <program>..." >&2; exit 2; }
work=$1 sample=$2 plugins=$3 page=$4
shift 4
rm -rf "$work"
mkdir -p "$work/kit/bin"
for program in "$@"; do
  ln -s "$program" "$work/kit/bin/${program##*/}"
done
ln -s "$plugins" "$work/kit/plugins"
ln -s "$sample" "$work/kit/sample"
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$work/kit/sdk/include"
for header in mapscript/include/mapscript.h hudkit/include/hudkit.h corekit/include/corekit.h; do
  ln -s "$root/$header" "$work/kit/sdk/include/${header##*/}"
done
ln -s "$root/sdk/example" "$work/kit/sdk/example"
# In a sanitizer build the plug-ins need the sanitizer runtime loaded first:
# the C compiler a page calls adds it (NW_DOCS_CC_FLAGS, from the build).
if [ -n "${NW_DOCS_CC_FLAGS:-}" ]; then
  mkdir -p "$work/compiler"
  printf '#!/bin/sh\nexec %s %s "$@"\n' "$(command -v cc)" "$NW_DOCS_CC_FLAGS" > "$work/compiler/cc"
  chmod +x "$work/compiler/cc"
  export PATH="$work/compiler:$PATH"
fi
exec "$(dirname "$0")/run_doc_commands.sh" "$work/kit" "$work/pages" "$page"
