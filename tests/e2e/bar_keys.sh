#!/usr/bin/env bash
# The bar about another program's change answered from the keyboard in the
# real window: with the mask typed in, a change by sed -i brings the bar;
# Alt+M merges, and the typing goes on in the mask, so the next Save writes
# both sides' work and asks nothing.
# Usage: bar_keys.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
new_folder work
cd "$work" || exit 1
write_sample night.zelset MASK=testmask DEWOFF=offsets.txt
# Both sides' work: the mask typed here, the file named there.
write_sample merged MASK=mine2 DEWOFF=theirs.txt
start night.zelset
type_mask "$window" mine
sed -i 's/offsets.txt/theirs.txt/' night.zelset
# The bar comes at the window's next idle time after the system's report;
# before it, Alt+M is no key of the window's. The merge shows in the copy of
# the unsaved work.
press_until "$window" alt+m \
  'grep -qsx "dewar-offset-file theirs.txt" "$XDG_STATE_HOME"/zelvane/window-*.setup' "the merge"
xdotool type --delay 20 2
press_until "$window" ctrl+s 'cmp -s merged night.zelset' "the save of the merge typed on in the mask"
[ -z "$(shown 'File Changed on Disk')" ] || { echo "FAIL: the merged file was asked about"; exit 1; }
end_program "$pid"
echo "Alt+M merges from the bar, and the focus stays in the input typed in"
