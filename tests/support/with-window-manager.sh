#!/usr/bin/env bash
# Runs a command on the X display $DISPLAY with a window manager (openbox) managing its windows, so
# windows get a frame and are placed as on a desktop; stops the window manager afterwards and exits
# with the command's status. The command sees VY_WINDOW_MANAGER=openbox.
#   with-window-manager.sh COMMAND [ARGS...]
set -uo pipefail

[ -n "${DISPLAY:-}" ] || { echo "with-window-manager.sh: no DISPLAY" >&2; exit 2; }
command -v openbox >/dev/null || { echo "with-window-manager.sh: openbox is not installed" >&2; exit 2; }

ready="$(mktemp -d)"
trap 'rm -rf "$ready"' EXIT
# Openbox runs its startup command once it has taken the screen and manages windows.
openbox --sm-disable --startup "touch $ready/managing" >"$ready/openbox.log" 2>&1 &
wm=$!

for _ in $(seq 1 200); do
  [ -e "$ready/managing" ] && break
  if ! kill -0 "$wm" 2>/dev/null; then
    cat "$ready/openbox.log" >&2
    echo "with-window-manager.sh: openbox did not start" >&2
    exit 2
  fi
  sleep 0.05
done
if [ ! -e "$ready/managing" ]; then
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  echo "with-window-manager.sh: openbox did not take the screen within 10 s" >&2
  exit 2
fi

VY_WINDOW_MANAGER=openbox "$@"
status=$?

kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
