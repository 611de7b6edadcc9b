#!/usr/bin/env bash
# Starts the built program as a person would, waits for its window, presses
# Ctrl+Q and expects it to end cleanly.
set -u
source "$(dirname "$0")/x_helpers.sh"
program=$1
launch "$program"

wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "a window titled zelvane"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
wait $pid
status=$?
[ $status -eq 0 ] || { echo "zelvane exited with status $status"; exit 1; }
echo "zelvane quit on Ctrl+Q"
