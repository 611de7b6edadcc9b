#!/usr/bin/env bash
# Runs a test under a window manager (metacity) on the X server DISPLAY
# names, which must be the test's own: the frame then has decorations, and
# boxes are placed as a desktop places them. Skipped (77) where metacity is
# not installed.
set -u
command -v metacity >/dev/null || { echo "SKIP: metacity (Debian's metacity) is not installed"; exit 77; }
metacity --sm-disable >/dev/null 2>&1 &
wm_pid=$!
trap 'kill $wm_pid 2>/dev/null; wait $wm_pid 2>/dev/null' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "metacity did not start"; exit 1; }
status=0
"$@" || status=$?
exit $status
