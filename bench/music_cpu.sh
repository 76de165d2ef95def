#!/usr/bin/env bash
# What the music adds to the processor load: music_load plays the menu tune
# in a running dialog (--music) and runs the same dialog silent (--quiet),
# alternately, RUNS times each, on one X server, with sound going to an ALSA
# file capture (a .asoundrc in a home of the script's own, so the mixer
# really runs on a machine without a sound card). Prints the medians of the
# whole process's processor share and their difference in percentage points
# of one core (goal: at most 2).
#
# The capture device takes data as fast as the mixer makes it, so the mixer
# runs ahead of real time; the script also scales the difference by the rate
# at which audio was really mixed against the mixer's nominal rate, which is
# what the music costs where a sound card paces the mixer.
#   bench/music_cpu.sh [BUILD_DIR] [RUNS] [SECONDS]   (default build-bench, 5, 10)
set -euo pipefail
build=${1:-build-bench}
runs=${2:-5}
seconds=${3:-10}
run_dir=$(realpath "$build/run")
program=$(realpath "$build/bench/music_load")

if [[ -z "${DISPLAY:-}" ]]; then exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'pcm.!default { type file; slave.pcm "null"; file "%s/mix.raw"; format "raw" }\n' "$work" > "$work/.asoundrc"

# one MODE: prints "cpu_percent bytes_per_second nominal_bytes_per_second"
one() {
  local bytes out
  rm -f "$work/mix.raw"  # the capture starts its file afresh on every run
  out=$(cd "$run_dir" && HOME=$work ALLEGRO=$run_dir "$program" "--$1" "$seconds" 2>/dev/null)
  bytes=$(stat -c %s "$work/mix.raw")
  awk -v out="$out" -v bytes="$bytes" 'BEGIN {
    n = split(out, lines, "\n")
    for (i = 1; i <= n; i++) {
      split(lines[i], f, " ")
      if (f[1] == "cpu_percent:") cpu = f[2]
      if (f[1] == "wall_seconds:") wall = f[2]
      if (f[1] == "mixer:") nominal = f[2] * f[4] / 8 * f[6]
    }
    printf "%s %.0f %.0f\n", cpu, bytes / wall, nominal
  }'
}

: > "$work/music"; : > "$work/quiet"
for ((i = 0; i < runs; i++)); do
  one music >> "$work/music"
  one quiet >> "$work/quiet"
done
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
m=$(median "$work/music" 1); q=$(median "$work/quiet" 1)
rate=$(median "$work/music" 2); nominal=$(median "$work/music" 3)
echo "runs: $runs x ${seconds} s each, alternating"
echo "music: $(cut -d' ' -f1 "$work/music" | tr '\n' ' ')"
echo "quiet: $(cut -d' ' -f1 "$work/quiet" | tr '\n' ' ')"
awk -v m="$m" -v q="$q" -v rate="$rate" -v nominal="$nominal" 'BEGIN {
  printf "median cpu: music %.2f %%, quiet %.2f %% of one core\n", m, q
  printf "music adds: %.2f percentage points (goal: at most 2)\n", m - q
  printf "audio mixed at %.2f x real time; scaled to real time: %.2f percentage points\n", rate / nominal, (m - q) * nominal / rate
}'
