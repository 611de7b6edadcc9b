#!/usr/bin/env bash
# As root with a real user's HOME (as sudo -E and su without -l leave it),
# the real program makes nothing in that user's home: its copy of unsaved
# work goes to root's own home from the password database, and GTK's list of
# recent files is left alone. Needs root and useradd; skipped otherwise.
# Usage: other_accounts.sh ZELVANE
set -u
if [ "$(id -u)" -ne 0 ] || ! command -v useradd >/dev/null; then
  echo "skipped: another account needs root and useradd"
  exit 77
fi
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
user=zelvane-test-$$
new_folder work
pid=
at_end 'userdel -r "$user" >/dev/null 2>&1'
useradd -m -d "$work/home" "$user" || { echo "FAIL: useradd"; exit 1; }
chmod 755 "$work"
cd "$work" || exit 1
write_sample night.zelset
before=$(cd "$work/home" && find . | sort)
root_home=$(getent passwd 0 | cut -d: -f6)
# Only this test's own copy is removed afterwards, and the folders to it
# that were not there before, once empty.
own_copies=
for folder in .local .local/state .local/state/zelvane; do
  [ -d "$root_home/$folder" ] || at_end "rmdir '$root_home/$folder' 2>/dev/null"
done
at_end 'rm -f $own_copies'

# The user's HOME, and no XDG_STATE_HOME or XDG_DATA_HOME, as sudo -E leaves
# them for a user who sets none.
launch env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$work/home" "$zelvane" night.zelset
wait_window
type_mask "$window" rooted
wait_for 'grep -qs "^mask rooted$" "$root_home"/.local/state/zelvane/window-*.setup' \
  "the copy in root's own home"
own_copies=$(grep -ls "^mask rooted$" "$root_home"/.local/state/zelvane/window-*.setup)
press_until "$window" ctrl+s 'grep -q "^MASK  *rooted$" night.zelset' "the save"
# Once the program has ended, nothing more of it can come.
press_until "$window" ctrl+q 'has_ended $pid' "the window to quit"
pid=
after=$(cd "$work/home" && find . | sort)
[ "$before" = "$after" ] || { echo "FAIL: made in the user's home: $(comm -13 <(echo "$before") <(echo "$after"))"; exit 1; }
echo "as root with a user's HOME nothing is made in that home"
