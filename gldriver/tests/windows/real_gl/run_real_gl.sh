#!/usr/bin/env bash
# run_real_gl.sh - the shim between a real OpenGL program and a real driver:
# Wine's own opengl32.dll over Mesa's software renderer (llvmpipe), on the
# X screen the caller provides (scripts/virtual_screen.sh).
#
#   run_real_gl.sh test  <wine64> <work dir> <gl_client.exe> <nightdrv.dll>
#   run_real_gl.sh bench <wine64> <work dir> <gl_forward_bench.exe> <nightdrv.dll>
#
# test: runs gl_client.exe twice, each time from a folder of its own: once
# plain, once with the shim beside it as opengl32.dll and Wine told to prefer
# that file (opengl32=n,b; without it Wine quietly uses its own and the
# picture still comes out right, so the report must name the module). Then
# compares the two reports.
# bench: runs the benchmark with the shim beside it and prints its ratios.
#
# The Wine prefix is the work folder's own: a test that puts a fake
# opengl32.dll into its prefix's system folder must never meet this one.
set -euo pipefail
mode=$1 wine=$2 work=$3 program=$4 shim=$5

export WINEPREFIX=$work/prefix WINEARCH=win64 WINELOADER=$wine WINEDEBUG=-all
# Mesa in software; the test has it advertise the two palette names the shim
# hides (the software renderer has neither of its own, and says so on stderr).
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
[ "$mode" = bench ] ||
  export MESA_EXTENSION_OVERRIDE="+GL_EXT_paletted_texture +GL_EXT_shared_texture_palette"
base_overrides="mscoree,mshtml="
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver

mkdir -p "$work"
[ -f "$WINEPREFIX/system.reg" ] || WINEDLLOVERRIDES=$base_overrides "$wine" wineboot --init
# The server of a prefix picks its display when it starts: let the one
# wineboot left (or an earlier run's) end before a window is opened.
"$wineserver" -w

# run_in <folder> <overrides>: the program from <folder>, its exit status.
run_in() {
  local folder=$1
  (cd "$folder" && WINEDLLOVERRIDES=$2 "$wine" "./$(basename "$program")")
}

fresh_folder() {
  rm -rf "$work/$1" && mkdir -p "$work/$1" && cp "$program" "$work/$1/"
  [ "$1" = plain ] || cp "$shim" "$work/$1/opengl32.dll"
}

if [ "$mode" = bench ]; then
  fresh_folder bench
  run_in "$work/bench" "$base_overrides;opengl32=n,b"
  exit
fi

fresh_folder plain
fresh_folder shim
plain_status=0 shim_status=0
run_in "$work/plain" "$base_overrides" || plain_status=$?
run_in "$work/shim" "$base_overrides;opengl32=n,b" || shim_status=$?

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# value <plain|shim> <key>
value() { sed -n "s/^$2=//p" "$work/$1/report.txt" | head -n1 | tr -d '\r'; }
same() { [ "$(value plain "$1")" = "$(value shim "$1")" ] || fail "$1 differs: '$(value plain "$1")' vs '$(value shim "$1")'"; }
expect() { [ "$(value "$1" "$2")" = "$3" ] || fail "$1 $2 is '$(value "$1" "$2")', expected '$3'"; }

for run in plain shim; do
  if [ ! -f "$work/$run/report.txt" ]; then
    echo "FAIL: the $run run wrote no report (exit status $([ $run = plain ] && echo $plain_status || echo $shim_status))"
    exit 1
  fi
  echo "--- $run run"
  cat "$work/$run/report.txt"
  expect $run done 1
  expect $run gl_error 0
done

# The module that answers the imports: the system folder's without the shim;
# with it, another module (the one with the shim's entry point export) while
# the system folder's is loaded beside it.
expect plain imports_are_system 1
expect plain imported_has_DllInitialize 0
expect shim system_loaded 1
expect shim imports_are_system 0
expect shim imported_has_DllInitialize 1

# A real driver, whose strings pass through unchanged.
[[ $(value plain renderer) == *llvmpipe* ]] || fail "renderer is not llvmpipe: $(value plain renderer)"
same vendor
same renderer
same version

# The extension string: the two names present without the shim, the same
# string with each first occurrence blanked with it, one pointer for both calls.
plain_ext=$(value plain extensions)
for name in GL_EXT_paletted_texture GL_EXT_shared_texture_palette; do
  [[ $plain_ext == *"$name"* ]] || fail "the system string lacks $name (MESA_EXTENSION_OVERRIDE not honoured?)"
done
blanked=${plain_ext/GL_EXT_paletted_texture/-----------------------}
blanked=${blanked/GL_EXT_shared_texture_palette/-----------------------------}
[ "$(value shim extensions)" = "$blanked" ] || fail "the shim's extension string is not the system's with the two names blanked"
expect shim extensions_same_pointer 1

# The pixel format: the shim writes its sizes into the caller's descriptor
# and the system chooses for those; the plain run's descriptor stays as asked.
fields="flags color red green blue alpha accum accum_red accum_green accum_blue accum_alpha depth stencil"
for field in $fields; do
  expect plain direct_request_after.$field "$(value plain request.$field)"
done
declare -A forced=([color]=32 [red]=8 [green]=8 [blue]=8 [depth]=24
                   [accum]=0 [accum_red]=0 [accum_green]=0 [accum_blue]=0 [accum_alpha]=0)
for field in $fields; do
  expect shim direct_request_after.$field "${forced[$field]:-$(value shim request.$field)}"
done
expect shim direct_format "$(value plain forced_format)"
same forced_format

# The picture.
same pixels
[ "$(value plain distinct_colours)" -ge 3 ] || fail "the picture holds fewer than three colours"
expect plain picture_written 1

echo "--- plain format $(value plain gdi_format) (system chooser), shim format $(value shim gdi_format);" \
  "chosen colour/depth/accum: plain $(value plain chosen.color)/$(value plain chosen.depth)/$(value plain chosen.accum)," \
  "shim $(value shim chosen.color)/$(value shim chosen.depth)/$(value shim chosen.accum)"
echo "--- picture: $work/plain/pixels.png"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
