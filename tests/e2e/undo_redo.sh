#!/usr/bin/env bash
# Undo and Redo in the real window, keys pressed as a person presses them:
# typing over the mask goes back in one Ctrl+Z and comes again with
# Shift+Ctrl+Z and Ctrl+Y; a TALM3 picked by mistake (Up on the focused
# instrument list) goes back with Ctrl+Z, its camera, grating and angle with
# it. Ctrl+S then writes what the form shows, read back from the file.
# Usage: undo_redo.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
new_folder work
cd "$work" || exit 1
write_sample night.zelset GR_ORDER=2 D_ALIGNROT=0.3
cp night.zelset original
sed 's/testmask/MASK12/' night.zelset >expected

launch "$zelvane" night.zelset
wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
saved_is() { cmp -s night.zelset "$1"; }
# Each key pressed once the window has the focus, then Ctrl+S writes the form.
save_shows() { # file expected, what
  press_until "$window" ctrl+s "saved_is $1" "$2"
}

focus "$window"
click_input "$window" Mask
xdotool key ctrl+a
xdotool type --delay 30 MASK12
save_shows expected "the typed mask to be saved"
xdotool key ctrl+z
save_shows original "one Ctrl+Z to take all of MASK12 back"
xdotool key shift+ctrl+z
save_shows expected "Shift+Ctrl+Z to bring MASK12 again"
xdotool key ctrl+z
wait_for 'unsaved_in "$window"' "Ctrl+Z to take MASK12 back again"
xdotool key ctrl+y
save_shows expected "Ctrl+Y to bring MASK12 again"

# TALM3 by mistake: Shift+Tab twice from the mask reaches the instrument.
click_input "$window" Mask
xdotool key shift+Tab
xdotool key Up
wait_for 'unsaved_in "$window"' "the pick of TALM3"
press_until "$window" ctrl+s 'grep -q "^INSTRUMENT  *TALM3" night.zelset || [ -n "$(xdotool search --onlyvisible --name "^Error$")" ]' "the TALM3 pick"
# A TALM3 without a mode is refused: the box goes with Return.
error=$(xdotool search --onlyvisible --name '^Error$' | head -n 1)
[ -n "$error" ] || { echo "FAIL: the TALM3 set-up without a mode was saved"; exit 1; }
press_until "$error" Return '[ -z "$(xdotool search --onlyvisible --name "^Error$")" ]' "the refusal to go"
focus "$window"
xdotool key ctrl+z
save_shows expected "Ctrl+Z to bring back ORVEX with its rows"
press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit without a question"
echo "Ctrl+Z, Shift+Ctrl+Z and Ctrl+Y take back and bring again typing and an instrument change"
