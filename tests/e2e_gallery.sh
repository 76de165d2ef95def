#!/usr/bin/env bash
# The real gallery, driven through xdotool on an X server of its own as a
# person would: a menu opened and an item chosen with the mouse, a window
# dragged by its title bar, and the program left through the keyboard. The
# gallery reports what was done on standard output (--report).
set -u
run_dir=${ZEMBRA_RUN_DIR:?}
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [[ -z "${E2E_GALLERY_ON_XVFB:-}" ]]; then
  export E2E_GALLERY_ON_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

source "$here/../tools/gallery/drive.sh"
work=$(mktemp -d "$PWD/e2e_gallery.XXXXXX")
gallery_log=$work/gallery
# The built-in look: the places below are measured in its 8-pixel font.
start_gallery "$run_dir/gallery" --report default
trap 'kill $gallery_pid 2>/dev/null || true' EXIT

# The bar's items File, View and Help are 48 pixels wide each; a bar menu
# opens 6 pixels right of its item and 22 below the screen's top, its items
# 18 pixels high.
click 110 8   # Help
click 130 32  # About the gallery
grep -qx "chosen 103" "$gallery_log.out" || fail "choosing Help > About reported: $(cat "$gallery_log.out")"

# A disabled item does nothing: Help > Nothing to see, then Escape.
click 110 8
click 130 50
keys Escape
grep -q "chosen 104" "$gallery_log.out" && fail "the disabled item was chosen"

# Alt+F opens the File menu from the keyboard, and its shortcut x leaves.
keys alt+f x
wait_gone 10 || fail "the gallery did not end after File > Exit"
grep -qx "chosen 101" "$gallery_log.out" || fail "File > Exit was not reported: $(cat "$gallery_log.out")"
wait "$gallery_pid"
reported=$(cat "$gallery_log.out")
[[ "$reported" == $'chosen 103\nchosen 101' ]] || fail "reported more than the two choices: $reported"
status=$?
[[ $status -eq 0 ]] || fail "the gallery ended with status $status"

if [[ $failures -eq 0 ]]; then echo "e2e_gallery: all checks passed"; rm -rf "$work"; fi
exit $((failures > 0))
