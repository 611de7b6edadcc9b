#!/usr/bin/env bash
# As a person would, with LANG=C: open a definition with a non-ASCII mask
# through the GTK file chooser, save it again with Ctrl+S, and expect the
# same bytes in a new file (the save replaces it whole). Then open one that a
# Save would change: the File Warning comes first, and Ctrl+S writes what it
# said.
set -u
source "$(dirname "$0")/x_helpers.sh"
program=$1
new_folder work
file=$work/night.zelset
# The ORVEX short-camera example with a mask of "dé field" in 2026.
SAMPLE=orvex_short write_sample "$file" "MASK=$(printf 'd\303\251 field')" DATE=1/2026 DEWAR=E2V
grep -q '^MASK                  d.* field$' "$file" && grep -q '^CAMERA                SHORT$' "$file" ||
  { echo "the example is not the ORVEX short-camera one with the mask given"; exit 1; }
cp "$file" "$work/expected"
inode_before=$(stat -c %i "$file")

launch env -u LC_ALL -u LC_CTYPE LANG=C "$program"

wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
warning_shown() { [ -n "$(xdotool search --onlyvisible --name '^File Warning$' 2>/dev/null)" ]; }
open_file "$window" "$file"
# Time for a warning to come, were one shown: nothing shows that none will.
sleep 0.5
if warning_shown; then echo "a file zelvane wrote brought a File Warning"; exit 1; fi

press_until "$window" ctrl+s '[ "$(stat -c %i "$file")" != "$inode_before" ]' "the save"

if ! cmp -s "$file" "$work/expected"; then
  echo "the saved file differs from the one opened:"
  diff "$work/expected" "$file"
  exit 1
fi
changed=$work/changed.zelset
sed 's/^DEWAR .*/DEWAR                 SITE/' "$work/expected" >"$changed"
printf '# observing run 2014A, second night\n' >>"$changed"
open_file "$window" "$changed"
wait_for warning_shown "the File Warning"
press_until "$(xdotool search --onlyvisible --name '^File Warning$' | head -n 1)" Return '! warning_shown' \
  "the warning to close"
press_until "$window" ctrl+s 'cmp -s "$changed" "$work/expected"' "the save of the changes"

press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
wait $pid || { echo "zelvane exited with status $?"; exit 1; }
echo "opened and saved the same set-up"
