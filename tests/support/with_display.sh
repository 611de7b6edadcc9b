#!/usr/bin/env bash
# Runs a test on the display it was given, or on a private X server of its
# own when there is none, so that ctest passes from a plain terminal too.
set -u
source "$(dirname "$0")/../../scripts/common.sh"
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null ||
    { echo "no DISPLAY, and Xvfb (Debian's xvfb) is not installed to start one" >&2; exit 1; }
  ensure_display
fi
"$@"
