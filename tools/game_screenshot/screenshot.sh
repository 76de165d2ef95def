#!/usr/bin/env bash
# Takes a picture of the real game for the README: starts zembra on an X
# server of its own in a fresh run directory and plays as a person would,
# looking at the screen: it finds the snake's head and the food on the
# window's picture and steers towards the food at the default speed for
# PLAY_SECONDS (default 15), then saves the window in the middle of the game.
#   screenshot.sh ZEMBRA RUN_DIR OUTPUT.png
set -eu
zembra=$(realpath "$1")
run_dir=$(realpath "$2")
out=$3
play_seconds=${PLAY_SECONDS:-15}

if [[ -z "${SCREENSHOT_ON_XVFB:-}" ]]; then
  export SCREENSHOT_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

source "$(dirname "$0")/../../tests/support/game_drive.sh"
game_dir "$run_dir"
work=$game_run_dir/shots
mkdir -p "$work"
trap 'kill "$app_pid" 2>/dev/null || true; rm -rf "$game_run_dir"' EXIT

# The cells of the playfield (50 x 50 tiles of 9 pixels at (15, 15)) whose
# middle shows a colour, as "x y" lines. The colours are those of the
# default tiles as the screen shows them in 16-bit colour.
snake_color='#F7507B'
food_color='#7BB639'
cells() {
  convert "$1" -crop 450x450+15+15 +repage -sample 50x50 txt:- |
    awk -v c="$2" '$3 == c { split($1, p, /[,:]/); print p[1], p[2] }'
}

game_start
keys ctrl+p

# The head is the cell the snake entered last: of the cells that turned to
# snake since the last look, the one furthest along the way it goes; there
# are as many of them as moves were made, which tells how near a turn must
# be taken. The way to the food goes round the edges when that is shorter.
steer() { xdotool key --window "$app_wid" "$1" 2>/dev/null || true; }
toward() { # toward FROM TO: -1, 0 or 1, the shorter way on 50 cells
  local d=$((($2 - $1 + 50) % 50))
  ((d == 0)) && echo 0 && return
  ((d <= 25)) && echo 1 || echo -1
}
free() { # free X Y: the cell is no snake's
  ! grep -qx "$((($1 + 50) % 50)) $((($2 + 50) % 50))" <<<"$now"
}
near() { # near A B REACH: A and B at most REACH apart round the edges
  local d=$((($1 - $2 + 50) % 50))
  ((d <= $3 || 50 - d <= $3))
}
dx=1 dy=0 old="" still=0
end=$((SECONDS + play_seconds))
while ((SECONDS < end)); do
  shot "$work/now.png"
  now=$(cells "$work/now.png" "$snake_color")
  food=$(cells "$work/now.png" "$food_color" | head -1)
  fresh=$(comm -13 <(sort <<<"$old") <(sort <<<"$now"))
  old=$now
  if [[ -z "$fresh" ]]; then
    # Standing: after a crash the snake waits for Space.
    if ((++still >= 3)); then steer space; dx=1 dy=0 still=0; fi
    continue
  fi
  still=0
  moves=$(wc -l <<<"$fresh")
  read -r hx hy < <(awk -v dx=$dx -v dy=$dy 'NF == 2 { s = $1 * dx + $2 * dy; if (!n++ || s > best) { best = s; h = $0 } } END { print h }' <<<"$fresh")
  [[ -n "$food" ]] || continue
  read -r fx fy <<<"$food"
  if ((dx != 0)) && ! near "$hy" "$fy" 0 && near "$hx" "$fx" "$moves"; then
    way=$(toward "$hy" "$fy")
    free "$hx" $((hy + way)) && { ((way < 0)) && steer Up || steer Down; dx=0 dy=$way; }
  elif ((dy != 0)) && ! near "$hx" "$fx" 0 && near "$hy" "$fy" "$moves"; then
    way=$(toward "$hx" "$fx")
    free $((hx + way)) "$hy" && { ((way < 0)) && steer Left || steer Right; dx=$way dy=0; }
  fi
done
mkdir -p "$(dirname "$out")"
shot "$out"
echo "game screenshot: $out"
