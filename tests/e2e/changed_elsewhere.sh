#!/usr/bin/env bash
# In the real window: a Save after another program saved the same file asks
# "File Changed on Disk"; Escape (Cancel) leaves the other program's text,
# Save Anyway writes this window's; a touch asks nothing; of two windows on
# one file the second to save is asked; a set-up restored after kill -9 and
# a change on disk says so, and its Save asks; zelvane FILE with FILE's own
# set-up restored asks nothing more and keeps it.
# Usage: changed_elsewhere.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
new_folder work
pids=()
cd "$work" || exit 1
sound() { # mask, dewar offset file: the sample's text
  write_sample "$work/.sample" MASK="$1" DEWOFF="$2"
  cat "$work/.sample"
}
# Another program saves the file as editors do: a new file renamed over it.
saved_elsewhere() { sound "$1" "$2" >elsewhere && mv elsewhere night.zelset; }
ask_and_escape() { # window, what
  press_until "$1" ctrl+s '[ -n "$(shown "File Changed on Disk")" ]' "the question ($2)"
  press_until "$(shown 'File Changed on Disk')" Escape '[ -z "$(shown "File Changed on Disk")" ]' "Cancel"
}

sound testmask offsets.txt >night.zelset
start night.zelset
first=$window
type_mask "$first" tonight
saved_elsewhere testmask theirs.txt
ask_and_escape "$first" "a change after Open"
sound testmask theirs.txt | cmp -s - night.zelset || { echo "FAIL: Cancel wrote over the other text"; exit 1; }
# Alt+A presses Save Anyway.
press_until "$first" ctrl+s '[ -n "$(shown "File Changed on Disk")" ]' "the question again"
press_until "$(shown 'File Changed on Disk')" alt+a 'sound tonight offsets.txt | cmp -s - night.zelset' \
  "Save Anyway to write this window's set-up"

# A touch is no change.
touch night.zelset
type_mask "$first" touched
press_until "$first" ctrl+s 'sound touched offsets.txt | cmp -s - night.zelset' "a save after a touch"
[ -z "$(shown 'File Changed on Disk')" ] || { echo "FAIL: a touch brought the question"; exit 1; }

# Two windows: the second to save is asked.
start night.zelset
second=$window
type_mask "$second" second
type_mask "$first" first
press_until "$first" ctrl+s 'sound first offsets.txt | cmp -s - night.zelset' "the first window's save"
ask_and_escape "$second" "the second window to save"
press_until "$first" ctrl+q 'has_ended ${pids[0]}' "the first window to quit"

# The second window is killed with its typing; the file changes meanwhile.
wait_for 'grep -qs "^mask second$" "$XDG_STATE_HOME"/zelvane/*.setup' "the second window's copy"
kill -9 "${pids[1]}"
saved_elsewhere first later.txt
start
wait_for '[ -n "$(shown "Unsaved Set-up")" ]' "the offer of the set-up left unsaved"
press_until "$(shown 'Unsaved Set-up')" Return '[ -z "$(shown "Unsaved Set-up")" ]' "the restore"
window=$(windows | tail -n 1)
ask_and_escape "$window" "the restored set-up"
press_until "$window" ctrl+q '[ -n "$(shown "Unsaved Changes")" ]' "the question before closing"
press_until "$(shown 'Unsaved Changes')" Escape '[ -z "$(shown "Unsaved Changes")" ]' "Escape"
kill -9 "$pid"

# zelvane FILE with FILE's own set-up restored: nothing more is asked.
start night.zelset
wait_for '[ -n "$(shown "Unsaved Set-up")" ]' "the offer again"
press_until "$(shown 'Unsaved Set-up')" Return '[ -z "$(shown "Unsaved Set-up")" ]' "the restore"
# Time for a question to come, were one asked: nothing shows that none will.
sleep 1
[ -z "$(shown 'Unsaved Changes')" ] || { echo "FAIL: zelvane FILE asked about FILE's own set-up"; exit 1; }
window=$(windows | tail -n 1)
# The window shows the restored set-up: Save Anyway writes it.
press_until "$window" ctrl+s '[ -n "$(shown "File Changed on Disk")" ]' "the restored set-up's question"
press_until "$(shown 'File Changed on Disk')" alt+a 'sound second offsets.txt | cmp -s - night.zelset' \
  "the restored set-up to be written"
press_until "$window" ctrl+q 'has_ended $pid' "the window to quit"
echo "a Save asks before writing over a change made elsewhere, and only then"
