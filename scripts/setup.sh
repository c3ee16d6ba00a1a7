#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the
# demo need. Safe to run again: it asks apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  g++-multilib                      # 32-bit layout checks of the boundary headers
  clang libclang-rt-14-dev          # libFuzzer and the sanitizer runtimes
  liblua5.1-0-dev                   # the scripting language
  qt6-base-dev                      # launcher window, message boxes, flags dialog
  libfreetype-dev fonts-liberation fonts-dejavu-core
  libfontconfig-dev                 # the toolkit finds "Arial" (Liberation Sans) through fontconfig
  libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
