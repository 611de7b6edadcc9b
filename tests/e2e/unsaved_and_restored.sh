#!/usr/bin/env bash
# Nothing typed is lost, with the real program: typing is copied to the state
# folder within moments; after a kill -9 the next start offers the set-up
# and restores it with its file, so that Ctrl+S writes it there; a second
# window running meanwhile keeps its own copy, is never offered the other's,
# and asks before Ctrl+Q throws its changes away.
# Usage: unsaved_and_restored.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
new_folder work
pids=()
state=$XDG_STATE_HOME/zelvane
cd "$work" || exit 1
write_sample night.zelset
sed 's/testmask/tonight/' night.zelset >expected

copies_holding() { grep -l "^mask $1\$" "$state"/*.setup 2>/dev/null | wc -l; }
# Starts zelvane with the arguments given; sets pid and window.

start night.zelset
first=$pid first_window=$window
type_mask "$first_window" tonight
wait_for '[ "$(copies_holding tonight)" -eq 1 ]' "the first window's copy"

start
second=$pid second_window=$window
# Time for an offer to come, were one made: nothing shows that none will.
sleep 0.5
[ -z "$(shown 'Unsaved Set-up')" ] || { echo "FAIL: a running window's copy was offered"; exit 1; }
type_mask "$second_window" other
wait_for '[ "$(copies_holding other)" -eq 1 ]' "the second window's copy"

kill -9 "$first"
wait "$first" 2>/dev/null
start
third=$pid
wait_for '[ -n "$(shown "Unsaved Set-up")" ]' "the offer of the set-up left unsaved"
press_until "$(shown 'Unsaved Set-up')" Return '[ -z "$(shown "Unsaved Set-up")" ]' "the restore"
# Time for a second offer to come, were one made.
sleep 0.5
[ -z "$(shown 'Unsaved Set-up')" ] || { echo "FAIL: the second window's copy was offered too"; exit 1; }
press_until "$window" ctrl+s 'cmp -s night.zelset expected' "Ctrl+S to write the restored set-up"
[ "$(copies_holding tonight)" -eq 0 ] || { echo "FAIL: the restored copy is still there after the save"; exit 1; }
press_until "$window" ctrl+q 'has_ended $third' "the saved window to quit"

# The second window still has its changes: Ctrl+Q asks, Escape keeps it.
press_until "$second_window" ctrl+q '[ -n "$(shown "Unsaved Changes")" ]' "the question"
press_until "$(shown 'Unsaved Changes')" Escape '[ -z "$(shown "Unsaved Changes")" ]' "Escape"
kill -0 "$second" || { echo "FAIL: Escape closed the window"; exit 1; }
[ "$(copies_holding other)" -eq 1 ] || { echo "FAIL: the second window's copy went"; exit 1; }
echo "typing outlives a kill, and windows keep their copies apart"
