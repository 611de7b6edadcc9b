#!/usr/bin/env bash
# Runs a test on the display it was given, or on a private X server of its
# own when there is none, so that ctest passes from a plain terminal too.
set -u
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
command -v Xvfb >/dev/null ||
  { echo "no DISPLAY, and Xvfb (Debian's xvfb) is not installed to start one" >&2; exit 1; }
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$fd_file" ] && break
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$fd_file")
rm -f "$fd_file"
export DISPLAY
"$@"
status=$?
kill $xvfb_pid 2>/dev/null
wait $xvfb_pid 2>/dev/null
exit $status
