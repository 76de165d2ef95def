#!/usr/bin/env bash
# The real zembra played as a person plays it, on an X server of its own, in
# a temporary run directory, through xdotool: a game started with Ctrl+P,
# steered and seen to run; Escape asks to stop and Cancel resumes; a stopped
# game whose score beats a table of scores below zero asks for a name, which
# lands at place 0 of "zembra.hsc"; the high scores shown during a game pause
# it, and so does another window taking the input focus; Escape on the idle
# screen and OK end the program with status 0 and "zembra.ini" written back.
# The game's event log (ZEMBRA_EVENT_LOG) tells what happened inside.
set -u
zembra=${ZEMBRA_BINARY:?}
run_dir=${ZEMBRA_RUN_DIR:?}

if [[ -z "${E2E_GAME_ON_XVFB:-}" ]]; then
  export E2E_GAME_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

source "$(dirname "$0")/support/game_drive.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

game_dir "$run_dir"
trap 'kill "$app_pid" 2>/dev/null; kill "${logo_pid:-}" 2>/dev/null; rm -rf "$game_run_dir"' EXIT
pics=$game_run_dir/pics
mkdir -p "$pics"
hsc_write "$game_run_dir/zembra.hsc" "low" -1 -2 -3 -4 -5 -6 -7 -8 -9 -10

# The playfield's square in the window.
field() { area_sum "$1" 15 15 450 450; }
# Two pictures of the playfield some time apart: "moving" or "still". A
# check for stillness first lets the last reveal animations end (the tail
# fades for 400 ms) and a window that opens appear.
motion() {
  [[ "${2:-}" == settled ]] && sleep 0.8
  shot "$pics/$1a.png"
  sleep 0.6
  shot "$pics/$1b.png"
  [[ "$(field "$pics/$1a.png")" != "$(field "$pics/$1b.png")" ]] && echo moving || echo still
}
events() { grep -c -E "$1" "$game_run_dir/events.log" 2>/dev/null || true; }

game_start
[[ -n "$app_wid" ]] || { echo "FAIL: no game window"; exit 1; }
[[ "$(motion idle settled)" == still ]] || fail "the idle screen moves"

# Ctrl+P starts a game: the snake runs along its row (level 0's start row is
# free of walls all the way round), then one row up and on to the right.
keys ctrl+p
wait_event '^start ' 5 || fail "Ctrl+P started no game"
[[ "$(motion play)" == moving ]] || fail "the game does not run after Ctrl+P"
keys Up Right
[[ "$(motion steered)" == moving ]] || fail "the game stopped after steering"

# Escape asks to stop, and the game waits meanwhile; Cancel goes on.
keys Escape
[[ "$(motion asked settled)" == still ]] || fail "the game runs on under the stop question"
keys ctrl+c
[[ "$(motion resumed)" == moving ]] || fail "Cancel did not resume the game"
(($(events '^(stop|crash)') == 0)) || fail "the game stopped or crashed: $(cat "$game_run_dir/events.log")"

# Another window takes the focus: the snake waits for Space.
xlogo >/dev/null 2>&1 &
logo_pid=$!
logo_wid=$(timeout 10 xdotool search --sync --class xlogo | head -1)
xdotool windowfocus "$logo_wid" 2>/dev/null
wait_event '^pause ' 5 || fail "losing the focus did not pause the game"
xdotool windowfocus "$app_wid" 2>/dev/null
sleep 0.3
[[ "$(motion focus settled)" == still ]] || fail "the game ran on after losing the focus"
keys space
[[ "$(motion space)" == moving ]] || fail "Space did not resume the game after the focus came back"
kill "$logo_pid" 2>/dev/null

# The high scores during a game pause it; OK closes them and the game goes on.
keys ctrl+h
[[ "$(motion scores settled)" == still ]] || fail "the game runs on under the high scores"
keys ctrl+o
[[ "$(motion after_scores)" == moving ]] || fail "the game did not go on after the high scores"

# Escape and OK stop the game; its score beats every entry below zero, so
# the name is asked for and lands at place 0.
keys Escape ctrl+o
sleep 0.8
xdotool type --window "$app_wid" --delay 120 "Tester"
sleep 0.3
keys ctrl+o
wait_event '^high_score ' 5 || fail "no high score was entered: $(cat "$game_run_dir/events.log")"
score=$(sed -n 's/^high_score .*score=\(-\?[0-9]*\).*/\1/p' "$game_run_dir/events.log" | head -1)
grep -q '^high_score place=0 .*saved=1' "$game_run_dir/events.log" || fail "the entry was not saved at place 0"
got=$(hsc_place "$game_run_dir/zembra.hsc" 0)
[[ "$got" == "Tester|$score" ]] || fail "place 0 of zembra.hsc holds '$got', not 'Tester|$score'"
[[ "$(hsc_place "$game_run_dir/zembra.hsc" 1)" == "low|-1" ]] || fail "the old best did not move to place 1"
[[ "$(motion stopped settled)" == still ]] || fail "the playfield moves after the game was stopped"

# Escape on the idle screen asks to leave; OK ends the program.
keys Escape ctrl+o
wait_gone 10 || fail "the program did not end after Escape and OK"
wait "$app_pid"
status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"
for k in skin fullscreen refresh disable wall1 border; do
  grep -q "^$k = " "$game_run_dir/zembra.ini" || fail "zembra.ini lacks $k"
done

if ((failures == 0)); then
  echo "e2e_game: all checks passed"
else
  echo "event log:"; cat "$game_run_dir/events.log"
  echo "stderr:"; tail -5 "$game_run_dir/stderr.txt"
  cp -r "$pics" "$PWD/e2e_game_pics" 2>/dev/null
fi
exit $((failures > 0))
