#!/usr/bin/env bash
# Install tests of the release kits that scripts/package.sh wrote:
#   scripts/check-packages.sh [<dist folder>] [<x86-64 Windows build folder>]
# (defaults dist and build/win64; the Windows build needs the targets
# mapscript-check, strpack and tonebake, which scripts/test.sh builds).
#
# - SHA256SUMS matches both archives; each holds exactly the kit's files (no
#   test programs, object files or import libraries), the sample as in the
#   checkout and the docs; no file names a path of this checkout.
# - Linux kit: unpacked into an empty temporary folder, with this checkout
#   hidden (a private mount namespace lays an empty folder over it, where the
#   system allows one), every program answers --version with the archive's
#   version, mapscript-check finds nothing in the sample, and the dev host
#   runs the sample level with both tours and script_help; every page of
#   the docs runs as written there (tools/docs-check/run_doc_commands.sh).
# - Windows kit: the i686 files are read from their PE headers (machine,
#   subsystem, imports, version resource); the x86-64 builds of the same
#   tools run under Wine on the unpacked sample and print, and write, the same
#   bytes as the Linux tools.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
dist=$(cd "${1:-dist}" && pwd -P)
win64=$(cd "${2:-build/win64}" && pwd -P)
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
kit_files() { (cd "$1" && find . -type f ! -path './sample/*' ! -path './docs/*' | sed 's|^\./||' | sort | tr '\n' ' '); }
expected_linux="bin/devhost bin/fontbake bin/imagebake bin/mapscript-check bin/nightwell bin/strpack bin/tonebake \
lib/libnw_keyhook.so lib/libnw_vgui.so plugins/corekit.so plugins/hudkit.so plugins/mapscript.so \
plugins/mapscript_legend.so plugins/nightdrv.so plugins/opengl32.dll "
[ "$(kit_files "$kit")" = "$expected_linux" ] || fail "Linux kit holds: $(kit_files "$kit")"
# nightwell.exe comes with the Windows launcher; the rest always.
windows_listed=$(kit_files "$mod" | sed 's|bin/nightwell.exe ||')
expected_windows="bin/nightdrv.dll bin/opengl32.dll dlls/corekit.dll dlls/hostlua.dll dlls/mapscript.dll \
tools/hostlua.dll tools/mapscript-check.exe tools/strpack.exe tools/tonebake.exe "
[ "$windows_listed" = "$expected_windows" ] || fail "Windows kit holds: $(kit_files "$mod")"
for top in "$kit" "$mod"; do
  diff -r "$root/sample" "$top/sample" >/dev/null || fail "$top/sample differs from the checkout's sample"
  for doc in README.md first-level.md guide.md console.md script-api.md nightwell-api.lua formats/level.md \
             formats/scripts.md formats/strings.md formats/themes.md formats/fonts.md formats/images.md \
             formats/sounds.md formats/saves.md; do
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
bin/devhost --frames 200 --shots "$work/shots" --exec "exec hud_tour.cfg" --exec "exec menu_tour.cfg" \
  --exec "script_help SetBits" --png "$work/frame.png" > "$work/devhost.log" 2>&1 || { cat "$work/devhost.log"; exit 1; }
RUN
)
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

objdump32=i686-w64-mingw32-objdump
for file in "$mod"/bin/* "$mod"/dlls/* "$mod"/tools/*; do
  headers=$($objdump32 -p "$file")
  grep -q "file format pei-i386" <<<"$headers" || fail "$file is no 32-bit Windows file"
  grep -Eq "^ *[0-9a-f]+ +Entry: ID: 0x000010," <<<"$headers" || fail "$file has no version resource"
  info=$(strings -a -el "$file")
  grep -A1 -x ProductVersion <<<"$info" | grep -x "$version" >/dev/null || fail "$file: product version is not $version"
  grep -A1 -x ProductName <<<"$info" | grep -x "Nightwell runtime kit" >/dev/null || fail "$file: product name"
  imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers")
  if grep -Eiq "^lib(gcc|stdc|winpthread)" <<<"$imports"; then fail "$file needs a compiler runtime DLL: $imports"; fi
  case "$file" in
    *.exe) subsystem=3; [[ "$file" == */nightwell.exe ]] && subsystem=2
           grep -Eq "^Subsystem\s+0000000$subsystem" <<<"$headers" || fail "$file: subsystem is not $subsystem" ;;
    *.dll) grep -Eq "^Characteristics\s+0x2[0-9a-f]{3}" <<<"$headers" || fail "$file is not marked a DLL" ;;
  esac
  case "$file" in
    */mapscript.dll|*/mapscript-check.exe) grep -qx "hostlua.dll" <<<"$imports" || fail "$file does not import hostlua.dll" ;;
  esac
done
step "Windows kit: PE headers of $(ls "$mod"/bin/* "$mod"/dlls/* "$mod"/tools/* | wc -l) files as expected"

# The same tools, x86-64 builds, under Wine: the same bytes as on Linux.
# Wine's 64-bit loader itself: where 32-bit Wine is installed too, the plain
# wine command would pick the 32-bit loader, which this kernel cannot run.
wine64=$(command -v wine64 || true)
[ -n "$wine64" ] || wine64=/usr/lib/wine/wine64 # Debian keeps it outside PATH
[ -x "$wine64" ] || fail "no 64-bit Wine loader found"
export WINEPREFIX="$win64/wine-prefix" WINEARCH=win64 WINELOADER="$wine64" WINEDEBUG=-all DISPLAY= \
  WINEPATH="$win64/plugins" WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || "$wine64" wineboot --init >/dev/null 2>&1
windows_tool() { local name=$1; shift; "$wine64" "$win64/tools/$name/$name.exe" "$@"; }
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
cd "$mod"
for tool in mapscript-check strpack tonebake; do
  same "$tool --version" "$kit/bin/$tool" --version -- windows_tool "$tool" --version
done
# The launcher is a window program; asked for its version it prints it and
# shows no window.
[ "$("$wine64" "$win64/plugins/nightwell.exe" --version 2>&1)" = "nightwell $version (Nightwell runtime kit)" ] ||
  fail "nightwell.exe --version"
same "mapscript-check on the sample" "$kit/bin/mapscript-check" sample -- windows_tool mapscript-check sample
mkdir -p "$work/broken/scripts"
printf 'function Start()\n  ConPrnt("x")\n  local t = undefined_thing\nend\n' > "$work/broken/scripts/broken.lua"
cd "$work"
same "mapscript-check on a broken script" "$kit/bin/mapscript-check" broken -- windows_tool mapscript-check broken
grep -q "did you mean" "$work/out.linux" || fail "the broken script gave no findings"
cd "$mod"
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

# ---- the guide's commands, as written ---------------------------------------------
# ```sh blocks run in the unpacked Linux kit, ```bat blocks (tools\<name>.exe
# lines) with the x86-64 tools under Wine in the Windows kit's folder.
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
  name=${program#tools\\}
  name=${name%.exe}
  [ -x "$win64/tools/$name/$name.exe" ] || fail "guide: no Windows tool for $line"
  # shellcheck disable=SC2086 # the guide's words, split as a console would
  (cd "$mod" && windows_tool "$name" $arguments) > "$work/guide.log" 2>&1 || { cat "$work/guide.log"; fail "guide: $line"; }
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
