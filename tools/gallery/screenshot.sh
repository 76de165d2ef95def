#!/usr/bin/env bash
# Takes a picture of the real gallery for the README: starts it on an X
# server of its own, drags the resizable window down by its title bar and
# opens the desk's pop-up menu with its submenu as a person would, and saves
# the screen of the program's window. The places are those of the gallery's
# default skin.
#   screenshot.sh GALLERY OUTPUT.png [SKIN]   (the gallery's own default skin
#                                              when none is given)
# Runs in the run directory (the skins are found from there).
set -eu
gallery=$1
out=$2

if [[ -z "${SCREENSHOT_ON_XVFB:-}" ]]; then
  export SCREENSHOT_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

source "$(dirname "$0")/drive.sh"
gallery_log=$(mktemp -d)/gallery
start_gallery "$gallery" ${3:+"$3"}
trap 'kill $app_pid 2>/dev/null || true; rm -rf "$(dirname "$gallery_log")"' EXIT
# The resizable window from beside the controls to the lower right.
drag 420 44 420 284
# The desk's pop-up menu in the space it left, then hover on the item with
# a submenu until the submenu opens.
click 396 52 3
xdotool mousemove --window "$app_wid" 424 80
sleep 1
mkdir -p "$(dirname "$out")"
shot "$out"
echo "gallery screenshot: $out"
