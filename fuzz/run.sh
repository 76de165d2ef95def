#!/usr/bin/env bash
# Runs the fuzz harnesses built in BUILD_DIR, one after the other, each for
# SECONDS, on its seed corpus and the findings kept in fuzz/findings/.
#
#   fuzz/run.sh BUILD_DIR SECONDS [HARNESS...]    (default: every harness built)
#
# New inputs that reach new code go to BUILD_DIR/fuzz/corpus/HARNESS (kept
# between runs); a crash, leak, time-out or memory blow-up is written to
# BUILD_DIR/fuzz/artifacts/HARNESS/ and fails the run. With FUZZ_KEEP_GOING=1
# a harness goes on after a finding (libFuzzer's fork mode) until its time is
# up, for long runs. FUZZ_LOG_DIR, if set, gets one log per harness.
# SECONDS 0 replays the seeds and the kept findings once, without making new
# inputs: a check that gives the same answer on every run.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [HARNESS...]}")"
seconds="${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [HARNESS...]}"
shift 2
harnesses=("$@")
if [[ ${#harnesses[@]} -eq 0 ]]; then
  for program in "$build"/fuzz/fuzz_*; do
    [[ -x "$program" ]] && harnesses+=("${program##*/fuzz_}")
  done
fi

# One input may take this long (seconds) and this much memory (MB).
input_time_limit=20
memory_limit=2560

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

failed=()
for name in "${harnesses[@]}"; do
  program="$build/fuzz/fuzz_$name"
  if [[ ! -x "$program" ]]; then
    echo "fuzz: no harness $program (build it with make fuzz)" >&2
    failed+=("$name")
    continue
  fi
  corpus="$build/fuzz/corpus/$name"
  artifacts="$build/fuzz/artifacts/$name"
  mkdir -p "$corpus" "$artifacts" "$here/findings/$name" "$build/fuzz/seeds/$name"
  options=(-timeout="$input_time_limit" -rss_limit_mb="$memory_limit"
           -print_final_stats=1 -artifact_prefix="$artifacts/")
  if [[ "$seconds" == 0 ]]; then
    options+=(-runs=0)
  else
    options+=(-max_total_time="$seconds")
  fi
  if [[ "${FUZZ_KEEP_GOING:-0}" == 1 ]]; then
    options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  log_dir="${FUZZ_LOG_DIR:-$build/fuzz/logs}"
  mkdir -p "$log_dir"
  log="$log_dir/$name.log"
  if [[ "$seconds" == 0 ]]; then what="its seeds and findings once"; else what="${seconds}s"; fi
  echo "fuzz: $name for $what (log: $log)"
  nice -n 19 "$program" "${options[@]}" "$corpus" "$build/fuzz/seeds/$name" "$here/findings/$name" > "$log" 2>&1
  status=$?
  grep -E '^(==[0-9]+==ERROR|SUMMARY|stat::number_of_executed_units|stat::peak_rss|INFO: fuzzed for|#[0-9]+ *DONE)' "$log" |
    sed "s/^/fuzz: $name: /"
  ls "$artifacts" | sed "s|^|fuzz: $name: artifact $artifacts/|"
  if [[ $status -ne 0 ]]; then
    failed+=("$name")
  fi
done

total=${#harnesses[@]}
bad=${#failed[@]}
echo "fuzz: $((total - bad)) passed, $bad failed${failed:+ (${failed[*]})}"
[[ $bad -eq 0 ]]
