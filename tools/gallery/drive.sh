# Drives the gallery as a person would, through xdotool (sourced by the
# screenshot script and the end-to-end test). Needs DISPLAY set.
#   start_gallery BINARY ARGS... : starts it (standard output and error to
#                                  $gallery_log.out and .err), sets
#                                  gallery_pid and gallery_wid
#   click X Y [BUTTON], drag X1 Y1 X2 Y2, keys KEY...: in window
#                                  coordinates; BUTTON 1 (left, the
#                                  default) or 3 (right)
#   wait_gone SECONDS            : true when the program has ended by then

start_gallery() {
  "$@" >"$gallery_log.out" 2>"$gallery_log.err" &
  gallery_pid=$!
  gallery_wid=$(timeout 20 xdotool search --sync --class Allegro | head -1)
  sleep 1
  xdotool windowfocus "$gallery_wid" 2>/dev/null || true
}

# Presses and releases are apart in time: a loop that polls the buttons
# would miss a click whose press and release arrive together.
click() {
  local button=${3:-1}
  xdotool mousemove --window "$gallery_wid" "$1" "$2"
  sleep 0.2
  xdotool mousedown "$button"
  sleep 0.15
  xdotool mouseup "$button"
  sleep 0.3
}

drag() {
  xdotool mousemove --window "$gallery_wid" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  local steps=8 i
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --window "$gallery_wid" $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
    sleep 0.05
  done
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --window "$gallery_wid" "$k" 2>/dev/null || true
    sleep 0.2
  done
}

wait_gone() {
  local tries=$(($1 * 10))
  while kill -0 "$gallery_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.1; done
  ! kill -0 "$gallery_pid" 2>/dev/null
}
