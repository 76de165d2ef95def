#!/usr/bin/env bash
# Installs the Debian packages Zembra needs to build, run and test; does
# nothing (quickly) when they are all present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format clang-tidy
  # The fuzz harnesses: clang with libFuzzer and the sanitizer runtimes.
  clang libclang-rt-14-dev
  liballegro4-dev libfreetype-dev fonts-dejavu-core timgm6mb-soundfont
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps imagemagick
  # Real faces the font tests draw: thin monospace and extra-light strokes,
  # Type 1 text, symbol and dingbats faces.
  fonts-freefont-ttf fonts-dejavu-extra fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
