# Starts the gallery for the screenshot script and the end-to-end test,
# which drive it with the helpers of scripts/window_drive.sh. Needs DISPLAY.
#   start_gallery BINARY ARGS... : starts it (standard output and error to
#                                  $gallery_log.out and .err), sets app_pid
#                                  and app_wid

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/window_drive.sh"

start_gallery() {
  "$@" >"$gallery_log.out" 2>"$gallery_log.err" &
  app_attach $!
}
