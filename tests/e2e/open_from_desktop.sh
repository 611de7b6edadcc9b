#!/usr/bin/env bash
# With zelvane installed: a zelset file opened as the file manager opens it
# (gio open, through the desktop entry) starts zelvane showing that file, so
# that Ctrl+S writes it back at once. The installed checker finds it ok.
set -u
source "$(dirname "$0")/x_helpers.sh"
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
work=$(mktemp -d)
file=$work/night.zelset
trap 'pkill -f "zelvane $file" 2>/dev/null; rm -rf "$work" "$test_home"' EXIT
printf '%s\n' 'INSTRUMENT            TALM3' 'MASK                  deep2' \
  'DATE                  10/2009' 'DEWOFF                offsets.txt' 'CAMERA                ' \
  'MODE                  DIRECT' 'DEWAR                 TALM3' 'GRATING               TALM_direct_grism' \
  'GR_ORDER              0' 'D_ALIGNROT            0' 'GR_ANGLE              0' >"$file"
cp "$file" "$work/expected"
[ "$(zelset-check "$file")" = "$file: ok" ] || { echo "the installed zelset-check does not find it ok"; exit 1; }

inode_before=$(stat -c %i "$file")
gio open "$file"
wait_for 'pgrep -f "zelvane $file" >/dev/null' "zelvane to start with the file"
wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
press_until "$window" ctrl+s '[ "$(stat -c %i "$file")" != "$inode_before" ]' "the save"
cmp -s "$file" "$work/expected" || { echo "the opened file was not saved back as it was"; exit 1; }
press_until "$window" ctrl+q '! pgrep -f "zelvane $file" >/dev/null' "zelvane to quit"
echo "a zelset file opened from the desktop starts zelvane with it"
