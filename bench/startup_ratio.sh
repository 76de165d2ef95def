#!/usr/bin/env bash
# Start-up time of zembra (up to its graphics mode and skin) as a ratio to a
# program that only sets the same mode. Both run alternately, many times, on
# one X server; the medians are compared.
#   bench/startup_ratio.sh [BUILD_DIR] [RUNS]      (default build-bench, 30)
set -euo pipefail
build=${1:-build-bench}
runs=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
zembra=$(realpath "$build/run/zembra")
minimal=$(realpath "$build/bench/minimal_mode")

if [[ -z "${DISPLAY:-}" ]]; then exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in "$build"/run/*; do [[ "$(basename "$f")" == zembra* ]] || ln -s "$(realpath "$f")" "$work/"; done
printf '[MAIN]\nfullscreen = 0\n' > "$work/zembra.ini"

elapsed_ms() {  # elapsed_ms COMMAND...: wall time of one run in milliseconds
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}

cd "$work"
: > zembra.times; : > minimal.times
for ((i = 0; i < runs; i++)); do
  elapsed_ms "$zembra" >> zembra.times
  elapsed_ms "$minimal" >> minimal.times
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
z=$(median zembra.times); m=$(median minimal.times)
echo "zembra start-up median: $((z / 1000)).$(((z % 1000) / 100)) ms"
echo "minimal mode median:    $((m / 1000)).$(((m % 1000) / 100)) ms"
awk -v z="$z" -v m="$m" 'BEGIN { printf "ratio: %.2f (goal under 1.3)\n", z / m }'
