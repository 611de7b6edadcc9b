#!/usr/bin/env bash
# The real window with the keyboard and large text: Alt and a label's key
# move the focus to its input, so that typing goes there; at GDK_SCALE=2 on
# a 1280x1024 screen the window fits the screen, and the title names the
# file and marks unsaved changes.
# Usage: keys_and_scale.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
new_folder work
pid=
cd "$work" || exit 1
write_sample night.zelset

launch env GDK_SCALE=2 "$zelvane" night.zelset
wait_window
[ -n "$(shown 'night.zelset - zelvane')" ] || { echo "FAIL: the title does not name the file"; exit 1; }
read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
screen=$(xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *\([0-9]*x[0-9]*\).*/\1/p')
[ "$height" -le "${screen#*x}" ] && [ "$width" -le "${screen%x*}" ] ||
  { echo "FAIL: a ${width}x$height window on a $screen screen"; exit 1; }
# Alt+W is the Dewar Offset File's key; typed again until it arrives, as a
# window just shown may miss the first keys.
for _ in 1 2 3; do
  focus "$window"
  xdotool key alt+w ctrl+a
  xdotool type --delay 20 keyed.txt
  for _ in $(seq 20); do unsaved_in "$window" && break 2; sleep 0.1; done
done
wait_for '[ -n "$(shown "[*]night.zelset - zelvane")" ]' "the * of unsaved changes in the title"
press_until "$window" ctrl+s 'grep -q "^DEWOFF  *keyed.txt$" night.zelset' "the save of what Alt+W reached"
wait_for '[ -n "$(shown "night.zelset - zelvane")" ]' "the title without the * once saved"
press_until "$window" ctrl+q 'has_ended $pid' "the window to quit"
pid=
echo "the keyboard reaches the form, and the form fits the screen at twice the size"
