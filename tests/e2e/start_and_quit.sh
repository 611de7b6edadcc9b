#!/usr/bin/env bash
# Starts the built program as a person would, waits for its window, presses
# Ctrl+Q and expects it to end cleanly.
set -u
program=$1
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
"$program" some arguments that are ignored &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^zelvane$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window titled zelvane appeared"; exit 1; }

# No window manager gives the focus under Xvfb.
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key ctrl+q

for _ in $(seq 100); do
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid
    status=$?
    trap - EXIT
    [ $status -eq 0 ] || { echo "zelvane exited with status $status"; exit 1; }
    echo "zelvane quit on Ctrl+Q"
    exit 0
  fi
  sleep 0.1
done
echo "zelvane was still running 10 s after Ctrl+Q"
exit 1
