# Drives a program's window as a person would, through xdotool, on the X
# server in DISPLAY (sourced by the game's and the gallery's drivers).
#   app_attach PID               : waits for the program's window and gives
#                                  it the focus; sets app_pid and app_wid
#   click X Y [BUTTON]           : window coordinates; BUTTON 1 (left, the
#                                  default) or 3 (right)
#   drag X1 Y1 X2 Y2             : with the left button held, in steps
#   keys KEY...                  : xdotool key names, one after the other
#   shot FILE                    : the window's picture
#   wait_gone SECONDS            : true when the program has ended by then

app_attach() {
  app_pid=$1
  app_wid=$(timeout 20 xdotool search --sync --class Allegro | head -1)
  # The first pictures of a dialog are revealed over a few clock ticks.
  sleep 1
  xdotool windowfocus "$app_wid" 2>/dev/null || true
  sleep 0.3
}

# Presses and releases apart in time: a loop that polls the buttons would
# miss a click whose press and release arrive together.
click() {
  local button=${3:-1}
  xdotool mousemove --window "$app_wid" "$1" "$2"
  sleep 0.2
  xdotool mousedown "$button"
  sleep 0.15
  xdotool mouseup "$button"
  sleep 0.3
}

drag() {
  xdotool mousemove --window "$app_wid" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  local steps=8 i
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --window "$app_wid" $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
    sleep 0.05
  done
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}

keys() {
  local k
  for k in "$@"; do
    xdotool key --window "$app_wid" "$k" 2>/dev/null || true
    sleep 0.25
  done
}

shot() {
  xwd -silent -id "$app_wid" | convert xwd:- "$1"
}

wait_gone() {
  local tries=$(($1 * 10))
  while kill -0 "$app_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.1; done
  ! kill -0 "$app_pid" 2>/dev/null
}
