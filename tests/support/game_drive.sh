# Drives the real zembra as a person would, through xdotool, on the X server
# in DISPLAY (sourced by tests/e2e_game.sh, the README screenshot and
# bench/play_cpu.sh), with the helpers of scripts/window_drive.sh (keys,
# click, shot, wait_gone) and these:
#   game_dir SOURCE_RUN_DIR      : a fresh run directory holding the game's
#                                  data (links), a windowed configuration
#                                  without sound, in game_run_dir
#   game_start ARGS...           : starts $zembra there with its event log in
#                                  $game_run_dir/events.log; sets app_pid and
#                                  app_wid
#   wait_event PATTERN SECONDS   : true once a line of the event log matches
#   area_sum FILE X Y W H        : a checksum of a rectangle of a picture
#   hsc_write, hsc_place         : high-score files written and read back
#   cpu_ticks PID                : processor time used

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/window_drive.sh"

game_dir() {
  game_run_dir=$(mktemp -d "${TMPDIR:-/tmp}/zembra_game.XXXXXX")
  local f
  for f in "$1"/*; do
    case "$(basename "$f")" in zembra.ini | zembra.hsc | events.log) ;; *) ln -s "$(realpath "$f")" "$game_run_dir/" ;; esac
  done
  printf '[MAIN]\nfullscreen = 0\n\n[MUSIC]\ndisable = 1\n' >"$game_run_dir/zembra.ini"
}

game_start() {
  (cd "$game_run_dir" && exec env ZEMBRA_EVENT_LOG="$game_run_dir/events.log" "$zembra" "$@" \
    >"$game_run_dir/stdout.txt" 2>"$game_run_dir/stderr.txt") &
  app_attach $!
}

wait_event() {
  local tries=$(($2 * 10))
  while ((tries-- > 0)); do
    grep -q -E "$1" "$game_run_dir/events.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

area_sum() {
  convert "$1" -crop "$4x$5+$2+$3" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# hsc_write FILE NAME SCORE...: a high-score file of ten records, place by
# place, every one with NAME and the next score given (the last repeats):
# each name byte plus 80, the score plus 12345 big-endian.
hsc_write() {
  local file=$1 name=$2 score=${3:-0} i j v byte
  shift 2
  : >"$file"
  for ((i = 0; i < 10; i++)); do
    (($# > 0)) && score=$1 && shift
    for ((j = 0; j < 20; j++)); do
      byte=0
      ((j < ${#name})) && byte=$(printf '%d' "'${name:j:1}")
      printf "\\x$(printf '%02x' $(((byte + 80) % 256)))" >>"$file"
    done
    v=$((score + 12345))
    printf "\\x$(printf '%02x' $(((v >> 24) & 255)))\\x$(printf '%02x' $(((v >> 16) & 255)))\\x$(printf '%02x' $(((v >> 8) & 255)))\\x$(printf '%02x' $((v & 255)))" >>"$file"
  done
}

# hsc_place FILE PLACE: "name|score" of a place of a high-score file.
hsc_place() {
  local bytes name="" score=0 i b
  read -r -a bytes <<<"$(od -An -tu1 -v -j $(($2 * 24)) -N 24 "$1" | tr -s ' \n' '  ')"
  for ((i = 0; i < 20; i++)); do
    b=$(((bytes[i] - 80 + 256) % 256))
    ((b == 0)) && break
    name+=$(printf "\\x$(printf '%02x' "$b")")
  done
  score=$(((bytes[20] << 24 | bytes[21] << 16 | bytes[22] << 8 | bytes[23]) - 12345))
  echo "$name|$score"
}

# cpu_ticks PID: processor time the process has used, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
