#!/usr/bin/env bash
# The real zembra binary, started as a player would, on its own X server:
# what it reads from and writes back to its configuration file.
set -u
zembra=${ZEMBRA_BINARY:?}
run_dir=${ZEMBRA_RUN_DIR:?}
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# key FILE SECTION KEY: the value of KEY in [SECTION], or <missing>.
key() {
  awk -v s="[$2]" -v k="$3" '
    /^\[/ { in_s = ($0 == s) }
    in_s { split($0, kv, "="); gsub(/^[ \t]+|[ \t]+$/, "", kv[1]);
           if (kv[1] == k) { v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; found = 1; exit } }
    END { if (!found) print "<missing>" }' "$1"
}

expect() {  # expect FILE SECTION KEY VALUE
  local got; got=$(key "$1" "$2" "$3")
  [[ "$got" == "$4" ]] || fail "[$2] $3: expected '$4', got '$got'"
}

# A fresh working directory holding the game's data, like the run directory.
workdir() {
  local d; d=$(mktemp -d "$PWD/e2e_startup.XXXXXX")
  for f in "$run_dir"/*; do
    case "$(basename "$f")" in zembra|zembra.ini|zembra.hsc) ;; *) ln -s "$f" "$d/" ;; esac
  done
  echo "$d"
}

# run_zembra DIR [ARGS...]: runs the binary in DIR on a new X server and
# leaves the game as a player does, with Escape and OK; its exit status.
run_zembra() {
  local d=$1; shift
  (cd "$d" && timeout 60 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    "$0" "$@" >stdout.txt 2>stderr.txt &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --class Allegro | head -1)
    sleep 1
    xdotool windowfocus "$wid" 2>/dev/null
    xdotool key --window "$wid" Escape 2>/dev/null
    sleep 0.5
    xdotool key --window "$wid" ctrl+o 2>/dev/null
    wait $pid' "$zembra" "$@")
}

# A first run with no configuration file creates it with every default.
d=$(workdir)
run_zembra "$d" || fail "first run exited with $?"
expect "$d/zembra.ini" MAIN skin "skins/RODUdovu.ini"
expect "$d/zembra.ini" MAIN fullscreen 1
expect "$d/zembra.ini" MAIN refresh 60
expect "$d/zembra.ini" MUSIC disable 0
expect "$d/zembra.ini" MUSIC sound_volume 255
expect "$d/zembra.ini" MUSIC midi_volume 255

# Values are written back as read; "disable" is normalised and then leaves
# the volume keys alone; a long skin path is cut to 255 characters.
d=$(workdir)
long=$(printf 'x%.0s' {1..300})
printf '[MAIN]\nfullscreen = 7\nskin = %s\n[MUSIC]\ndisable = 5\nsound_volume = 17\nmidi_volume = 300\n' "$long" > "$d/zembra.ini"
run_zembra "$d" || fail "run with odd values exited with $?"
expect "$d/zembra.ini" MAIN fullscreen 7
expect "$d/zembra.ini" MUSIC disable 1
expect "$d/zembra.ini" MUSIC sound_volume 17
expect "$d/zembra.ini" MUSIC midi_volume 300
expect "$d/zembra.ini" MAIN skin "${long:0:255}"

# A configuration file named on the command line is the only one touched.
d=$(workdir)
printf '[MAIN]\nfullscreen = 0\n' > "$d/other.ini"
run_zembra "$d" other.ini || fail "run with other.ini exited with $?"
[[ -e "$d/zembra.ini" ]] && fail "zembra.ini was created although other.ini was named"
expect "$d/other.ini" MAIN fullscreen 0
expect "$d/other.ini" MUSIC disable 0

# Without a display the program ends with status 1 and says why; no crash.
d=$(workdir)
(cd "$d" && env -u DISPLAY timeout 60 "$zembra" >stdout.txt 2>stderr.txt)
status=$?
[[ $status -eq 1 ]] || fail "without a display the status was $status, not 1"
grep -q -e "Error setting graphics mode!" -e "cannot start" "$d/stderr.txt" ||
  fail "without a display no message reached standard error: $(cat "$d/stderr.txt")"

if [[ $failures -eq 0 ]]; then echo "e2e_startup: all checks passed"; rm -rf "$PWD"/e2e_startup.*; fi
exit $((failures > 0))
