#!/bin/sh
# check_corpus.sh - the checker on Lua written by others (the source
# packages scripts/setup.sh unpacks into build/third_party/lua-corpus), as
# plain Lua 5.1: its findings must be exactly the reviewed ones in
# corpus_findings.txt (real mistakes of those files: unused locals, globals
# set and never read). Anything more is a false finding, anything less a
# check that stopped working.
#
# A file Lua 5.1's own compiler refuses (a later version's syntax: goto,
# //, integer division) is not Lua 5.1: it is left out, and named.
#
#   check_corpus.sh <mapscript-check> <corpus folder> <corpus_findings.txt>
#
# Exits 77 (a skipped test) when the corpus has not been fetched.
set -eu
checker=$1 corpus=$2 expected=$3
if [ ! -f "$corpus/.packages" ]; then
  echo "no Lua corpus in $corpus: run scripts/setup.sh"
  exit 77
fi
out=$(mktemp) wanted=$(mktemp) refused=$(mktemp)
trap 'rm -f "$out" "$wanted" "$refused"' EXIT
status=0
(cd "$corpus" && "$checker" --plain-lua .) >"$out" || status=$?
if [ "$status" -gt 1 ]; then
  echo "mapscript-check ended with status $status"
  exit 1
fi
# A compile fault is the one finding with a line and no column.
grep -E '^[^:]+:[0-9]+: error: ' "$out" | cut -d: -f1 | sort -u >"$refused" || true
while read -r file; do
  echo "left out, not Lua 5.1: $file"
done <"$refused"
files=$(cd "$corpus" && find . -name '*.lua' | wc -l)
left=$(wc -l <"$refused")
echo "checked $((files - left)) of $files files of: $(cat "$corpus/.packages") lua5.1 (its tests)"
grep -v -F -f "$refused" "$out" >"$out.kept" || true
mv "$out.kept" "$out"
grep -v '^#' "$expected" >"$wanted" || true
if ! diff -u "$wanted" "$out"; then
  echo "findings differ from $expected: '+' lines are new (false findings to fix), '-' lines went missing"
  exit 1
fi
echo "the corpus's $(wc -l <"$out") findings are the reviewed ones"
