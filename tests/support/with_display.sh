#!/usr/bin/env bash
# Runs a test on the display it was given, or on a private X server of its
# own when there is none, so that ctest passes from a plain terminal too.
# The test runs in a process group of its own: whatever it leaves running
# (a program it started, one traced under strace) is ended with it, since a
# leftover holding ctest's output would keep ctest waiting for ever.
set -u
source "$(dirname "$0")/../../scripts/common.sh"
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null ||
    { echo "no DISPLAY, and Xvfb (Debian's xvfb) is not installed to start one" >&2; exit 1; }
  ensure_display
fi
set -m
"$@" &
test_pid=$!
set +m
end_group() {
  if pgrep -g "$test_pid" >/dev/null 2>&1; then
    echo "ended what the test left running: $(pgrep -g "$test_pid" -d ' ' -l)" >&2
    kill -KILL -- "-$test_pid" 2>/dev/null
  fi
}
at_exit end_group
trap 'exit 143' TERM INT
status=0
wait "$test_pid" || status=$?
exit $status
