#!/usr/bin/env bash
# What the game costs the processor, whole process, against what Allegro
# itself costs: the real zembra playing at the top speed (20 ms ticks),
# steered by random arrow keys (and Space after a crash) for SECONDS; the
# same program on its idle screen; and a bare Allegro program with the same
# mode and one 20 ms timer (timer_baseline). Music off. The three run in
# turn, RUNS times each, on one X server; the medians are printed.
# Goals: playing at most baseline + 2 points of one core, idle at most
# baseline + 1.
#   bench/play_cpu.sh [BUILD_DIR] [RUNS] [SECONDS]   (default build-bench, 3, 20)
set -euo pipefail
build=${1:-build-bench}
runs=${2:-3}
seconds=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)
zembra=$(realpath "$build/run/zembra")
baseline=$(realpath "$build/bench/timer_baseline")
run_dir=$(realpath "$build/run")

if [[ -z "${PLAY_CPU_ON_XVFB:-}" ]]; then
  export PLAY_CPU_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

source "$here/../tests/support/game_drive.sh"
work=$(mktemp -d)
trap 'kill "${app_pid:-}" 2>/dev/null || true; rm -rf "$work" "${game_run_dir:-/nonexistent}"' EXIT
hz=$(getconf CLK_TCK)

# percent PID SECONDS [ACTION]: the process's share of one core over the next
# SECONDS, running ACTION (a function) meanwhile, or sleeping.
percent() {
  local pid=$1 s=$2 t0 t1 w0 w1
  t0=$(cpu_ticks "$pid"); w0=$(date +%s%N)
  if [[ -n "${3:-}" ]]; then "$3" "$s"; else sleep "$s"; fi
  t1=$(cpu_ticks "$pid"); w1=$(date +%s%N)
  awk -v t="$((t1 - t0))" -v hz="$hz" -v ns="$((w1 - w0))" 'BEGIN { printf "%.2f\n", 100 * t / hz / (ns / 1e9) }'
}

# Random arrows, a Space now and then to go on after a crash; a finished
# game is acknowledged and a new one started.
steer() {
  local end=$((SECONDS + $1)) arrows=(Left Right Up Down) games=0
  while ((SECONDS < end)); do
    xdotool key --window "$app_wid" "${arrows[RANDOM % 4]}" 2>/dev/null || true
    ((RANDOM % 8 == 0)) && xdotool key --window "$app_wid" space 2>/dev/null
    if (($(grep -c game_over "$game_run_dir/events.log" 2>/dev/null || true) > games)); then
      games=$((games + 1))
      sleep 0.3
      xdotool key --window "$app_wid" Return ctrl+p 2>/dev/null || true
    fi
    sleep 0.1
  done
}

fresh_game() {
  [[ -n "${game_run_dir:-}" ]] && rm -rf "$game_run_dir"
  game_dir "$run_dir"
  # Nobody beats these: every game ends with a notice, never a name entry.
  hsc_write "$game_run_dir/zembra.hsc" "bench" 2000000000
  game_start
}

end_game() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
}

: >"$work/playing"; : >"$work/idle"; : >"$work/baseline"
for ((i = 0; i < runs; i++)); do
  fresh_game
  percent "$app_pid" "$seconds" >>"$work/idle"
  end_game

  fresh_game
  # The speed slider to its top (20 ms ticks), then Play.
  click 588 307
  keys End ctrl+p
  percent "$app_pid" "$seconds" steer >>"$work/playing"
  grep -q "start speed=8" "$game_run_dir/events.log" || { echo "the game did not start at speed 8" >&2; exit 1; }
  end_game

  "$baseline" $((seconds + 2)) &
  base_pid=$!
  sleep 1
  percent "$base_pid" "$seconds" >>"$work/baseline"
  wait "$base_pid"
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
p=$(median "$work/playing"); d=$(median "$work/idle"); b=$(median "$work/baseline")
echo "runs: $runs x ${seconds} s each, alternating; whole process, percent of one core"
echo "playing:  $(tr '\n' ' ' <"$work/playing")"
echo "idle:     $(tr '\n' ' ' <"$work/idle")"
echo "baseline: $(tr '\n' ' ' <"$work/baseline")"
echo "cpu_percent_playing: $p"
echo "cpu_percent_idle: $d"
echo "cpu_percent_baseline: $b"
awk -v p="$p" -v d="$d" -v b="$b" 'BEGIN {
  printf "playing - baseline: %.2f points (goal: at most 2)\n", p - b
  printf "idle - baseline: %.2f points (goal: at most 1)\n", d - b
}'
