#!/usr/bin/env bash
# The real gallery, driven through xdotool on an X server of its own as a
# person would: a menu opened and an item chosen with the mouse, a modal
# window ended, a window dragged by its title bar and its controls used
# there (a button, an edit box, a hotkey), and the program left through the
# keyboard. The gallery reports what was
# done on standard output (--report).
set -u
run_dir=${ZEMBRA_RUN_DIR:?}
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [[ -z "${E2E_GALLERY_ON_XVFB:-}" ]]; then
  export E2E_GALLERY_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

source "$here/../tools/gallery/drive.sh"
work=$(mktemp -d "$PWD/e2e_gallery.XXXXXX")
gallery_log=$work/gallery
# The built-in look: the places below are measured in its 8-pixel font.
start_gallery "$run_dir/gallery" --report default
trap 'kill $app_pid 2>/dev/null || true' EXIT

# The bar's items File, View and Help are 48 pixels wide each; a bar menu
# opens 6 pixels right of its item and 22 below the screen's top, its items
# 18 pixels high.
click 110 8   # Help
click 130 32  # About the gallery: a modal window, its OK button focused
keys Return
grep -qx "chosen 103" "$gallery_log.out" || fail "choosing Help > About reported: $(cat "$gallery_log.out")"
grep -qx "about ended by OK" "$gallery_log.out" || fail "Enter did not end the about window by OK"

# A disabled item does nothing: Help > Nothing to see, then Escape.
click 110 8
click 130 50
keys Escape
grep -q "chosen 104" "$gallery_log.out" && fail "the disabled item was chosen"

# The controls window starts at (8, 32); its title bar lies between 4 and
# 22 pixels below its top. Dragged by it 60 right and 40 down, it reports
# where it is once the drag is over.
drag 100 42 160 82
grep -qx "moved controls 68 72" "$gallery_log.out" ||
  fail "dragging the title bar did not move the window: $(cat "$gallery_log.out")"
# The window's controls answer at their new places: its button, now at
# (82, 152) and 100 x 24; its edit box at (82, 270), where the typing goes
# once it is clicked and Enter activates it; and its hotkey, F2.
click 132 163
grep -qx "activated button" "$gallery_log.out" || fail "the moved window's button did not answer"
click 200 282
keys End exclam Return
grep -qx "activated edit box: Type here!" "$gallery_log.out" ||
  fail "the edit box did not take the typing: $(cat "$gallery_log.out")"
keys F2
grep -qx "activated hotkey" "$gallery_log.out" || fail "F2 did not reach the hotkey"

# Alt+F opens the File menu from the keyboard (with the mouse on the desk,
# where the gallery's own loop has the keys), and its shortcut x leaves.
xdotool mousemove --window "$app_wid" 600 450
sleep 0.3
keys alt+f x
wait_gone 10 || fail "the gallery did not end after File > Exit"
wait "$app_pid"
status=$?
[[ $status -eq 0 ]] || fail "the gallery ended with status $status"
expected=$'chosen 103\nabout ended by OK\nmoved controls 68 72\nactivated button\nactivated edit box: Type here!\nactivated hotkey\nchosen 101'
reported=$(cat "$gallery_log.out")
[[ "$reported" == "$expected" ]] || fail "reported other than expected: $reported"

if [[ $failures -eq 0 ]]; then echo "e2e_gallery: all checks passed"; rm -rf "$work"; fi
exit $((failures > 0))
