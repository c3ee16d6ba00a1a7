#!/usr/bin/env bash
# Install tests of the release kits that scripts/package.sh wrote:
#   scripts/check-packages.sh [<dist folder>] [<x86-64 Windows build folder>]
#                             [<i686 Windows build folder>]
# (defaults dist, build/win64 and build/win32; the x86-64 build must be
# built whole, as scripts/test.sh does: its kit is installed from it).
#
# - SHA256SUMS matches both archives; each holds exactly the kit's files (no
#   test programs, object files or import libraries but the SDK's), the
#   sample, the SDK's example and the docs as in the checkout; the Windows
#   kit holds the dev host, the UI plug-in, the asset tools and the fonts
#   exactly when the i686 build made them; no file names a path of this
#   checkout.
# - Linux kit: unpacked into an empty temporary folder, with this checkout
#   hidden (a private mount namespace lays an empty folder over it, where the
#   system allows one), every program answers --version with the archive's
#   version, mapscript-check finds nothing in the sample, and the dev host
#   runs the sample level with both tours and script_help; every page of
#   the docs runs as written there (tools/docs-check/run_doc_commands.sh);
#   the SDK's example, built from the kit's sdk/ alone, runs its plug-ins.
# - Windows kit: the i686 files are read from their PE headers (machine,
#   subsystem, imports, each import a system DLL or beside the file, version
#   resource); the SDK's import libraries define every export, and the
#   example builds from the kit's sdk/ alone with the i686 MinGW. The same
#   kit installed from the x86-64 build runs under Wine in a fresh prefix:
#   every program answers --version with nothing else, a failing one ends
#   non-zero with a message, the tools print and write the same bytes as the
#   Linux tools, the guide's Windows commands run as written, and the
#   example built from its sdk/ runs its plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
dist=$(cd "${1:-dist}" && pwd -P)
win64=$(cd "${2:-build/win64}" && pwd -P)
win32=$(cd "${3:-build/win32}" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check-packages: FAILED: $*" >&2; exit 1; }
step() { echo "check-packages: $*"; }

linux_archive=$(ls "$dist"/nightwell-*-linux-x86_64.tar.gz)
windows_archive=$(ls "$dist"/nightwell-*-win32.zip)
version=${linux_archive##*/nightwell-}
version=${version%-linux-x86_64.tar.gz}
[[ "$windows_archive" == *"/nightwell-$version-win32.zip" ]] || fail "the archives carry different versions"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the archives"

# ---- contents ------------------------------------------------------------------

mkdir "$work/linux" "$work/windows"
tar -xzf "$linux_archive" -C "$work/linux"
unzip -q "$windows_archive" -d "$work/windows"
kit="$work/linux/nightwell-$version-linux-x86_64"
mod="$work/windows/nightwell"
[ -d "$kit" ] && [ -d "$mod" ] || fail "unexpected top folders: $(ls "$work/linux" "$work/windows")"

# The files besides sample/ and docs/, as one sorted list each.
kit_files() {
  (cd "$1" && find . -type f ! -path './sample/*' ! -path './docs/*' ! -path './sdk/example/*' ! -path './tools/fonts/*' |
    sed 's|^\./||' | sort | tr '\n' ' ')
}
sdk_headers="sdk/include/corekit.h sdk/include/hudkit.h sdk/include/mapscript.h"
expected_linux="bin/devhost bin/fontbake bin/imagebake bin/mapscript-check bin/nightwell bin/strpack bin/tonebake \
lib/libnw_keyhook.so lib/libnw_vgui.so plugins/corekit.so plugins/hudkit.so plugins/mapscript.so \
plugins/mapscript_legend.so plugins/nightdrv.so plugins/opengl32.dll $sdk_headers "
[ "$(kit_files "$kit")" = "$expected_linux" ] || fail "Linux kit holds: $(kit_files "$kit")"
# The Windows kit: what every i686 build makes, and what comes once the
# build has it: nightwell.exe with the Windows launcher, hudkit.dll (with its
# import libraries), the dev host and the asset tools. The toolkit DLL they
# import is checked below with every other import.
# (What the build makes now: its ninja file, not files an older configure
# left behind.)
built32() { grep -Eq "^build ([^ :]*/)?${1//./\\.}[ :]" "$win32/build.ninja"; }
expected_windows="bin/nightdrv.dll bin/opengl32.dll dlls/corekit.dll dlls/hostlua.dll dlls/mapscript.dll \
$sdk_headers sdk/lib/corekit.lib sdk/lib/libcorekit.dll.a sdk/lib/libmapscript.dll.a sdk/lib/mapscript.lib \
tools/hostlua.dll tools/mapscript-check.exe tools/strpack.exe tools/tonebake.exe"
built32 nightwell.exe && expected_windows+=" bin/nightwell.exe"
# The UI plug-in runs inside the dev host: both live in tools/.
built32 hudkit.dll && expected_windows+=" tools/hudkit.dll sdk/lib/hudkit.lib sdk/lib/libhudkit.dll.a"
built32 devhost.exe && expected_windows+=" tools/mapscript.dll"
drawing=no
for program in devhost fontbake imagebake; do
  built32 "$program.exe" && expected_windows+=" tools/$program.exe" && drawing=yes
done
built32 hudkit.dll && drawing=yes
# What draws comes with the toolkit and key-hook DLLs it imports.
[ "$drawing" = no ] || expected_windows+=" tools/nw_keyhook.dll tools/nw_vgui.dll"
expected_windows=$(tr ' ' '\n' <<<"$expected_windows" | sort | tr '\n' ' ')
[ "$(kit_files "$mod")" = "$expected_windows" ] || fail "Windows kit holds: $(kit_files "$mod"), expected $expected_windows"
# The toolkit draws with the kit's own fonts, beside its DLL, where the
# system has none of the family asked for; their licence goes with them.
if [ "$drawing" = yes ]; then
  [ -n "$(find "$mod/tools/fonts" -iname '*.ttf' -print -quit 2>/dev/null)" ] && [ -n "$(find "$mod/tools/fonts" -iname '*LICENSE*' -print -quit)" ] ||
    fail "the Windows kit's toolkit has no bundled fonts (with their licence) in tools/fonts"
  for font in "$mod"/tools/fonts/*.ttf; do
    # A TrueType font opens with the version 1.0 tag (or "true").
    [[ "$(head -c 4 "$font" | od -An -tx1 | tr -d ' ')" =~ ^(00010000|74727565)$ ]] || fail "$font is no TrueType font"
  done
fi
for top in "$kit" "$mod"; do
  diff -r "$root/sample" "$top/sample" >/dev/null || fail "$top/sample differs from the checkout's sample"
  diff -r "$root/sdk/example" "$top/sdk/example" >/dev/null || fail "$top/sdk/example differs from the checkout's"
  for header in "$root"/mapscript/include/mapscript.h "$root"/hudkit/include/hudkit.h "$root"/corekit/include/corekit.h; do
    cmp -s "$header" "$top/sdk/include/${header##*/}" || fail "$top/sdk/include/${header##*/} is not the plug-in's header"
  done
  for doc in README.md first-level.md guide.md console.md script-api.md nightwell-api.lua formats/level.md \
             formats/scripts.md formats/strings.md formats/themes.md formats/fonts.md formats/images.md \
             formats/sounds.md formats/saves.md sdk.md; do
    [ -f "$top/docs/$doc" ] || fail "docs/$doc missing in $top"
  done
  # No path of this checkout (and so of its build folders) in any file, in
  # one-byte or in UTF-16 text.
  while IFS= read -r -d '' file; do
    # (grep reads all of it: with pipefail an early exit would fail strings.)
    if [ -n "$(strings -a "$file" | grep -F "$root")$(strings -a -el "$file" | grep -F "$root")" ]; then
      fail "$file names $root"
    fi
  done < <(find "$top" -type f -print0)
done
for file in "$kit"/bin/* "$kit"/plugins/*.so "$kit"/lib/*; do
  runpath=$(readelf -d "$file" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
  [ -z "$runpath" ] || [[ "$runpath" == '$ORIGIN'* ]] || fail "$file has the search path $runpath"
done
step "contents of both archives as expected, no build paths"

# ---- the Linux kit, unpacked, with the checkout out of reach --------------------

linux_run=$(cat <<RUN
set -euo pipefail
cd "$kit"
for program in bin/*; do
  [ "\$("\$program" --version)" = "\${program#bin/} $version (Nightwell runtime kit)" ] || { echo "\$program --version"; exit 1; }
done
[ -z "\$(bin/mapscript-check sample)" ] || { echo "mapscript-check found something in the sample"; exit 1; }
# The SDK's example, built from the kit's sdk/ alone (as docs/sdk.md shows).
cc -std=c99 -Isdk/include -o "$work/example-host" sdk/example/example_host.c sdk/example/server_host.c \
  sdk/example/client_host.c sdk/example/game_files.c sdk/example/text_tokens.c sdk/example/plugin_loader_posix.c \
  plugins/corekit.so -ldl -Wl,-rpath,"$kit/plugins"
"$work/example_host_test.sh" "$work/example" "$work/example-host" sample sdk/example/scripts/example.lua \
  plugins/mapscript.so plugins/corekit.so plugins/hudkit.so
bin/devhost --frames 200 --shots "$work/shots" --exec "exec hud_tour.cfg" --exec "exec menu_tour.cfg" \
  --exec "script_help SetBits" --png "$work/frame.png" > "$work/devhost.log" 2>&1 || { cat "$work/devhost.log"; exit 1; }
RUN
)
# The example's test lives in the checkout: a copy goes along.
cp "$root/sdk/tests/example_host_test.sh" "$work/example_host_test.sh"
hidden=no
if unshare -m true 2>/dev/null; then
  unshare -m bash -c "mount -t tmpfs nightwell-hidden '$root' && $linux_run" || fail "the unpacked Linux kit (checkout hidden)"
  hidden=yes
else
  bash -c "$linux_run" || fail "the unpacked Linux kit"
fi
grep -q "^SetBits(bits: integer, mask: integer) -> integer$" "$work/devhost.log" || fail "script_help in the dev host"
if grep -E '\*\*\* VM ERROR|Unknown command|cannot load' "$work/devhost.log"; then fail "the dev host's console"; fi
[ -s "$work/frame.png" ] && [ -s "$work/shots/menu_09_closed.png" ] || fail "the dev host wrote no frames"
step "Linux kit runs unpacked (checkout hidden: $hidden)"

# ---- the Windows kit ------------------------------------------------------------

# Where a DLL comes from: the system's (any case), or it must be in the
# importing file's own folder, where Windows looks first.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll opengl32.dll \
shell32.dll shlwapi.dll user32.dll winmm.dll ws2_32.dll bcrypt.dll dwrite.dll usp10.dll imm32.dll version.dll "
# check_imports <objdump> <file>: every import found.
check_imports() {
  local imports dll
  imports=$("$1" -p "$2" | sed -n 's/^\tDLL Name: //p')
  if grep -Eiq "^lib(gcc|stdc|winpthread)" <<<"$imports"; then fail "$2 needs a compiler runtime DLL: $imports"; fi
  while IFS= read -r dll; do
    [ -n "$dll" ] || continue
    [[ "$system_dlls" == *" ${dll,,} "* ]] || [ -f "$(dirname "$2")/$dll" ] ||
      fail "${2#"$work"/} imports $dll, which is neither the system's nor beside it"
  done <<<"$imports"
}

objdump32=i686-w64-mingw32-objdump
for file in "$mod"/bin/* "$mod"/dlls/* "$mod"/tools/*.*; do
  headers=$($objdump32 -p "$file")
  grep -q "file format pei-i386" <<<"$headers" || fail "$file is no 32-bit Windows file"
  grep -Eq "^ *[0-9a-f]+ +Entry: ID: 0x000010," <<<"$headers" || fail "$file has no version resource"
  info=$(strings -a -el "$file")
  grep -A1 -x ProductVersion <<<"$info" | grep -x "$version" >/dev/null || fail "$file: product version is not $version"
  grep -A1 -x ProductName <<<"$info" | grep -x "Nightwell runtime kit" >/dev/null || fail "$file: product name"
  imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers")
  check_imports "$objdump32" "$file"
  case "$file" in
    *.exe) subsystem=3; [[ "$file" == */nightwell.exe ]] && subsystem=2
           grep -Eq "^Subsystem\s+0000000$subsystem" <<<"$headers" || fail "$file: subsystem is not $subsystem" ;;
    *.dll) grep -Eq "^Characteristics\s+0x2[0-9a-f]{3}" <<<"$headers" || fail "$file is not marked a DLL" ;;
  esac
  case "$file" in
    */mapscript.dll|*/mapscript-check.exe) grep -qx "hostlua.dll" <<<"$imports" || fail "$file does not import hostlua.dll" ;;
  esac
done
step "Windows kit: PE headers of $(ls "$mod"/bin/* "$mod"/dlls/* "$mod"/tools/*.* | wc -l) files as expected"

# The SDK: each import library names its DLL and defines every export, for
# both linkers (cdecl names carry the 32-bit leading underscore).
for library in "$mod"/sdk/lib/*; do
  name=${library##*/}
  name=${name#lib}
  name=${name%.dll.a}
  name=${name%.lib}
  dll="$mod/dlls/$name.dll"
  [ -f "$dll" ] || dll="$mod/tools/$name.dll"
  [ -f "$dll" ] || fail "$library is for no DLL of the kit"
  symbols=$(i686-w64-mingw32-nm "$library" 2>/dev/null)
  # (grep reads all of it: with pipefail an early exit would fail strings.)
  strings -a "$library" | grep -x "$name.dll" >/dev/null || fail "$library does not name $name.dll"
  while IFS= read -r export; do
    grep -Eq " [TI] __imp__${export}$" <<<"$symbols" || fail "$library lacks the import of $export"
    grep -Eq " T _${export}$" <<<"$symbols" || fail "$library lacks the call stub of $export"
  done < <($objdump32 -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] \([A-Za-z_][A-Za-z0-9_]*\)$/\1/p')
done
# The example, built from the kit's sdk/ alone, once per import library.
example_sources=(example_host.c server_host.c client_host.c game_files.c text_tokens.c plugin_loader_win32.c)
build_example() { # <gcc> <sdk folder> <import library> <output>
  local gcc=$1 sdk=$2 library=$3 out=$4
  "$gcc" -std=c99 -pedantic-errors -Wall -Wextra -Werror -static -I"$sdk/include" -o "$out" \
    "${example_sources[@]/#/$sdk/example/}" "$sdk/lib/$library" || fail "the example does not build with $library"
}
for library in libcorekit.dll.a corekit.lib; do
  build_example i686-w64-mingw32-gcc "$mod/sdk" "$library" "$work/example32.exe"
  headers=$($objdump32 -p "$work/example32.exe")
  grep -q "file format pei-i386" <<<"$headers" || fail "the example is no 32-bit program"
  grep -q $'^\tDLL Name: corekit.dll$' <<<"$headers" || fail "the example built with $library does not import corekit.dll"
done
step "Windows kit: the SDK's $(ls "$mod"/sdk/lib | wc -l) import libraries define every export; the example builds with each"

# The same kit from the x86-64 build, installed by the same rules, runs
# under Wine: its programs find their DLLs in the kit's folders alone
# (no WINEPATH), in a prefix made afresh, as a player's first run is.
# Wine's 64-bit loader itself: where 32-bit Wine is installed too, the plain
# wine command would pick the 32-bit loader, which this kernel cannot run.
wine64=$(command -v wine64 || true)
[ -n "$wine64" ] || wine64=/usr/lib/wine/wine64 # Debian keeps it outside PATH
[ -x "$wine64" ] || fail "no 64-bit Wine loader found"
cmake --install "$win64" --prefix "$work/twin" >/dev/null || fail "the x86-64 kit does not install"
twin="$work/twin/nightwell"
export WINEPREFIX="$work/wine-prefix" WINEARCH=win64 WINELOADER="$wine64" WINEDEBUG=-all DISPLAY= \
  WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
# The prefix is made, and its set-up finished, before any program runs: a
# fresh prefix's first run prints Wine's own set-up errors (among them one
# about a DLL it cannot load) beside the program's output.
"$wine64" wineboot --init >/dev/null 2>&1
"$(dirname "$wine64")/wineserver" -w
# Every program: its version and nothing else, status 0; a console program
# given an option it does not know ends non-zero with a message.
for program in "$twin"/bin/*.exe "$twin"/tools/*.exe; do
  name=${program##*/}
  name=${name%.exe}
  status=0
  "$wine64" "$program" --version > "$work/version.out" 2> "$work/version.err" || status=$?
  [ "$status" = 0 ] && [ "$(tr -d '\r' < "$work/version.out")" = "$name $version (Nightwell runtime kit)" ] &&
    [ ! -s "$work/version.err" ] || { cat "$work/version.out" "$work/version.err"; fail "$name.exe --version (status $status)"; }
  [ "$name" = nightwell ] && continue # a window program: no console for a message
  status=0
  "$wine64" "$program" --no-such-option > "$work/bad.out" 2> "$work/bad.err" || status=$?
  [ "$status" != 0 ] && [ -s "$work/bad.err" ] || fail "$name.exe --no-such-option: status $status, message: $(cat "$work/bad.err")"
done
# A program whose DLL is missing does not start, says which, and fails.
mkdir "$work/lone"
cp "$twin/tools/mapscript-check.exe" "$work/lone/"
status=0
WINEDEBUG=-all,err+module "$wine64" "$work/lone/mapscript-check.exe" --version > "$work/lone.out" 2>&1 || status=$?
[ "$status" != 0 ] && grep -q "hostlua.dll" "$work/lone.out" || fail "a program without its DLL: status $status, $(cat "$work/lone.out")"
step "Windows kit under Wine, fresh prefix: $(ls "$twin"/bin/*.exe "$twin"/tools/*.exe | wc -l) programs answer --version alone; failures end non-zero with a message"

windows_tool() { local name=$1; shift; "$wine64" "$twin/tools/$name.exe" "$@"; }
# same <what> <Linux command...> -- <Wine command...>: both print the same
# bytes and end with the same status (the command runs in the current folder).
same() {
  local what=$1; shift
  local linux=() status_l=0 status_w=0
  while [ "$1" != "--" ]; do linux+=("$1"); shift; done; shift
  "${linux[@]}" > "$work/out.linux" 2>&1 || status_l=$?
  "$@" > "$work/out.wine" 2>&1 || status_w=$?
  cmp -s "$work/out.linux" "$work/out.wine" || { diff "$work/out.linux" "$work/out.wine" | head; fail "$what: outputs differ"; }
  [ "$status_l" = "$status_w" ] || fail "$what: exit status $status_l on Linux, $status_w under Wine"
}
cd "$twin"
for tool in mapscript-check strpack tonebake; do
  same "$tool --version" "$kit/bin/$tool" --version -- windows_tool "$tool" --version
done
same "mapscript-check on the sample" "$kit/bin/mapscript-check" sample -- windows_tool mapscript-check sample
mkdir -p "$work/broken/scripts"
printf 'function Start()\n  ConPrnt("x")\n  local t = undefined_thing\nend\n' > "$work/broken/scripts/broken.lua"
cd "$work"
same "mapscript-check on a broken script" "$kit/bin/mapscript-check" broken -- windows_tool mapscript-check broken
grep -q "did you mean" "$work/out.linux" || fail "the broken script gave no findings"
cd "$twin"
for package in sample/system/*.dat; do
  same "strpack dump $package" "$kit/bin/strpack" dump "$package" -- windows_tool strpack dump "$package"
done
# compile prints the package's name: the same relative name in two folders.
mkdir "$work/cl" "$work/cw"
cp sample/system/courtyard.txt "$work/cl/" && cp sample/system/courtyard.txt "$work/cw/"
(cd "$work/cl" && "$kit/bin/strpack" compile courtyard.txt courtyard.dat) > "$work/compile.linux" 2>&1
(cd "$work/cw" && windows_tool strpack compile courtyard.txt courtyard.dat) > "$work/compile.wine" 2>&1
cmp -s "$work/compile.linux" "$work/compile.wine" || fail "strpack compile: outputs differ"
cmp -s "$work/cl/courtyard.dat" "$work/cw/courtyard.dat" || fail "strpack compile: packages differ"
cmp -s "$work/cl/courtyard.dat" sample/system/courtyard.dat || fail "strpack compile: not the shipped package"
mkdir "$work/tl" "$work/tw"
cd "$work/tl" && "$kit/bin/tonebake" --out tones > "$work/tone.linux"
cd "$work/tw" && windows_tool tonebake --out tones > "$work/tone.wine"
cmp -s "$work/tone.linux" "$work/tone.wine" && diff -r "$work/tl/tones" "$work/tw/tones" >/dev/null ||
  fail "tonebake: output or sounds differ"
step "Windows tools under Wine print and write the same bytes as the Linux tools"

# The dev host from the kit's tools folder, with the plug-ins, the toolkit
# and the fonts beside it, runs the sample's level with the UI: the same
# console and the same frame as the Linux kit's.
if [ -f "$twin/tools/devhost.exe" ]; then
  level=(--game sample --map courtyard --frames 50 --client --png level.png)
  (cd "$kit" && bin/devhost "${level[@]}") > "$work/level.linux" 2>&1 || { cat "$work/level.linux"; fail "the Linux dev host on the sample"; }
  (cd "$twin" && "$wine64" 'tools\devhost.exe' "${level[@]}") > "$work/level.wine" 2>&1 ||
    { cat "$work/level.wine"; fail "tools\\devhost.exe on the sample"; }
  sed -i 's/\r$//' "$work/level.wine"
  cmp -s "$work/level.linux" "$work/level.wine" || { diff "$work/level.linux" "$work/level.wine" | head; fail "the dev hosts' consoles differ"; }
  cmp -s "$kit/level.png" "$twin/level.png" || fail "the dev hosts' frames differ"
  rm -f "$kit/level.png" "$twin/level.png"
  step "tools\\devhost.exe runs the sample level with the UI as the Linux kit's dev host does"
fi

# The example, built from the x86-64 kit's sdk/ alone, loads that kit's
# plug-ins from dlls/ (corekit.dll beside it, as a mod's DLL has it).
for library in libcorekit.dll.a corekit.lib; do
  rm -rf "$work/example64" && mkdir "$work/example64"
  build_example x86_64-w64-mingw32-gcc "$twin/sdk" "$library" "$work/example64/example-host.exe"
  cp "$twin/dlls/corekit.dll" "$work/example64/"
  hudkit_dll=()
  [ ! -f "$twin/tools/hudkit.dll" ] || hudkit_dll=("$twin/tools/hudkit.dll")
  NW_RUNNER="$wine64" "$root/sdk/tests/example_host_test.sh" "$work/example64/run" "$work/example64/example-host.exe" \
    "$twin/sample" "$twin/sdk/example/scripts/example.lua" "$twin/dlls/mapscript.dll" "$twin/dlls/corekit.dll" \
    "${hudkit_dll[@]}" > "$work/example64.log" 2>&1 || { cat "$work/example64.log"; fail "the example under Wine ($library)"; }
done
step "the example built from the x86-64 kit's sdk/ runs under Wine, with each import library"

# ---- the guide's commands, as written ---------------------------------------------
# ```sh blocks run in the unpacked Linux kit, ```bat blocks in the x86-64
# Windows kit's folder under Wine, the program as the line names it.
guide_commands() {
  awk -v open='```'"$1" '/^```/ { if (inside) { inside = 0; next } if ($0 == open) { inside = 1; next } } inside' \
    "$root/docs/guide.md"
}
count=0
while IFS= read -r line; do
  (cd "$kit" && bash -c "$line") > "$work/guide.log" 2>&1 || { cat "$work/guide.log"; fail "guide: $line"; }
  count=$((count + 1))
done < <(guide_commands sh)
while IFS= read -r line; do
  read -r program arguments <<<"$line"
  [ -f "$twin/${program//\\//}" ] || fail "guide: the Windows kit has no $program"
  # shellcheck disable=SC2086 # the guide's words, split as a console would
  (cd "$twin" && "$wine64" "$program" $arguments) > "$work/guide.log" 2>&1 || { cat "$work/guide.log"; fail "guide: $line"; }
  count=$((count + 1))
done < <(guide_commands bat)
[ "$count" -ge 10 ] || fail "guide: only $count commands found"
step "the guide's $count commands ran"

# ---- every page's commands and files, as written, in the unpacked kit ---------------
# (each page in a fresh copy of the kit's folder; the checkout stays hidden
# where the system allows it, as above)
pages=()
while IFS= read -r -d '' page; do pages+=("$page"); done < <(find "$kit/docs" -name '*.md' -print0 | sort -z)
docs_run="'$root/tools/docs-check/run_doc_commands.sh' '$kit' '$work/docs' $(printf "'%s' " "${pages[@]}")"
if [ "$hidden" = yes ]; then
  # The runner itself lives in the checkout: a copy goes along.
  cp "$root/tools/docs-check/run_doc_commands.sh" "$work/run_doc_commands.sh"
  docs_run="'$work/run_doc_commands.sh' '$kit' '$work/docs' $(printf "'%s' " "${pages[@]}")"
  unshare -m bash -c "mount -t tmpfs nightwell-hidden '$root' && $docs_run" > "$work/docs.log" 2>&1 ||
    { tail -40 "$work/docs.log"; fail "the docs' commands in the unpacked kit"; }
else
  bash -c "$docs_run" > "$work/docs.log" 2>&1 || { tail -40 "$work/docs.log"; fail "the docs' commands in the unpacked kit"; }
fi
step "the docs' pages ran in the unpacked kit: $(grep -c '^docs: .*: [0-9]* commands' "$work/docs.log") pages"
step "passed"
