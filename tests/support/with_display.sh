#!/usr/bin/env bash
# Runs a test on an X server of its own, never on the user's desktop,
# whatever DISPLAY says (ZELVANE_TEST_DISPLAY names one to use instead), so
# that ctest passes from a plain terminal and types into no one's programs.
# The test runs in a process group of its own: whatever it leaves running
# (a program it started, one traced under strace) is ended with it, since a
# leftover holding ctest's output would keep ctest waiting for ever.
set -u
source "$(dirname "$0")/../../scripts/common.sh"
if [ -z "${ZELVANE_TEST_DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null ||
    { echo "the tests need an X server of their own, and Xvfb (Debian's xvfb) is not installed" >&2; exit 1; }
fi
ensure_display
# A folder of the test's own for everything it and the programs it runs
# write: a HOME of their own (GTK's settings, the accessibility bus's
# sockets, an editor's history), a private TMPDIR and runtime folder; no
# byte code is written. Removed with all in it when the test ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zelvane-test.XXXXXX")
mkdir -m 700 "$scratch/home" "$scratch/tmp" "$scratch/run"
export HOME=$scratch/home TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/run PYTHONDONTWRITEBYTECODE=1
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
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
at_exit 'rm -rf "$scratch"'
trap 'exit 143' TERM INT
status=0
wait "$test_pid" || status=$?
exit $status
