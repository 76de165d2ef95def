#!/usr/bin/env bash
# Runs the checks of .clang-tidy over our own sources: every .cpp under
# fontlib, toolkit, game, tools, tests, bench and fuzz (and our headers
# through them), or only the SOURCES given after --. Each source is checked
# with the compile database of the first build tree that compiles it; a
# source that none compiles is a finding too. JOBS sources at a time.
# Prints what it finds and fails when it finds anything.
#
#   scripts/tidy.sh JOBS TREE... [-- SOURCES...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:?usage: scripts/tidy.sh JOBS TREE... [-- SOURCES...]}
shift
trees=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  trees+=("$(realpath "$1")")
  shift
done
[ $# -gt 0 ] && shift
given=("$@")
if [ ${#given[@]} -gt 0 ]; then
  ours() { printf '%s\n' "${given[@]}"; }
else
  ours() { git ls-files '*.cpp' | grep -E '^(fontlib|toolkit|game|tools|tests|bench|fuzz)/'; }
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One log per source; a source with findings leaves a .failed beside it.
export logs TREES="${trees[*]}"
ours | xargs -d '\n' -P "$jobs" -I{} bash -c '
    log="$logs/$(echo "$1" | tr / _).log"
    for tree in $TREES; do
      if grep -qF "\"file\": \"$PWD/$1\"" "$tree/compile_commands.json"; then
        clang-tidy -p "$tree" --quiet "$1" > "$log" 2>&1 || touch "$log.failed"
        exit 0
      fi
    done
    echo "$1: in no compile database of $TREES" > "$log"
    touch "$log.failed"' _ {}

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
