#!/usr/bin/env bash
# Runs the checks of .clang-tidy over our own sources (every .cpp under
# fontlib, toolkit, game, tools, tests and bench, and our headers through
# them; or only the SOURCES given) with the compile database of the given
# build tree, JOBS files at a time. Prints what it finds and fails when it
# finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:?usage: scripts/tidy.sh BUILD_TREE [JOBS [SOURCES...]]}
jobs=${2:-2}
shift $(($# < 2 ? $# : 2))
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

given=("$@")
if [ ${#given[@]} -gt 0 ]; then
  ours() { printf '%s\n' "${given[@]}"; }
else
  ours() { git ls-files '*.cpp' | grep -E '^(fontlib|toolkit|game|tools|tests|bench)/'; }
fi

# One log per source; a source with findings leaves a .failed beside it.
export tree logs
ours | xargs -d '\n' -P "$jobs" -I{} bash -c '
    log="$logs/$(echo "$1" | tr / _).log"
    clang-tidy -p "$tree" --quiet "$1" > "$log" 2>&1 || touch "$log.failed"' _ {}

sources=$(ours | wc -l)
failed=$(find "$logs" -name '*.failed' | wc -l)
if [ "$failed" -eq 0 ]; then
  echo "tidy: no findings in $sources source(s)"
  exit 0
fi
for mark in "$logs"/*.failed; do
  grep -v -E '^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.$' "${mark%.failed}" || true
done
echo "tidy: findings in $failed of $sources source(s), above"
exit 1
