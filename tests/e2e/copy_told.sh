#!/usr/bin/env bash
# As root, with a small tmpfs as XDG_STATE_HOME, read as a screen reader
# reads the window: the disk filling while typing brings "not kept safe" to
# the status bar and keeps no copy; space coming back takes the message away
# and the copy catches up; after a Save and an Open of another file a second
# fill brings the message again. A kill -9 after each step restores what was
# last kept.
# Usage: copy_told.sh ZELVANE
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a small disk of its own needs root"
  exit 77
fi
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
source "$here/x_helpers.sh"
zelvane=$1
# A screen reader's bus of its own is started below.
unset NO_AT_BRIDGE
new_folder work
pid=
mounted=
at_end '[ -z "$mounted" ] || umount -l "$mounted"'
cd "$work" || exit 1
small=$work/small
mkdir "$small"
mount -t tmpfs -o size=256k tmpfs "$small" || { echo "skipped: no small disk could be mounted"; exit 77; }
mounted=$small
export XDG_STATE_HOME=$small
state=$small/zelvane
mkdir -m 700 "$state"
for name in night other; do
  write_sample $name.zelset MASK="$name"
done

status_bar() { /usr/bin/python3 "$here/status_bar.py" "$pid" 2>/dev/null; }
not_kept() { status_bar | grep -q -x -E '(Unsaved changes are not kept|Not kept) safe: the disk is full'; }
copy_holds() { grep -qs "^mask $1\$" "$state"/window-*.setup; }
restart_and_restore() { # the mask restored
  end_program "$pid"
  start
  wait_for '[ -n "$(shown "Unsaved Set-up")" ]' "the offer of the set-up with mask $1"
  press_until "$(shown 'Unsaved Set-up')" Return '[ -z "$(shown "Unsaved Set-up")" ]' "the restore"
  window=$(shown '([*]?.+ - )?zelvane')
  for _ in $(seq 100); do copy_holds "$1" && break; sleep 0.1; done
  copy_holds "$1" || { echo "FAIL: mask $1 is not in the restored window's copy:"; ls -la "$state"
                       grep -H '^mask' "$state"/*.setup; exit 1; }
  echo "a kill -9 restores mask $1"
}
fill() { dd if=/dev/zero of="$small/fill" bs=4k 2>/dev/null; sync; }

start night.zelset
wait_for '[ -n "$(status_bar)" ]' "the window on the accessibility bus"
type_mask "$window" first
wait_for 'copy_holds first' "the first copy"
fill
type_mask "$window" full
wait_for not_kept "the status bar to say the changes are not kept safe"
! copy_holds full || { echo "FAIL: a copy was written to a full disk"; exit 1; }
echo "a full disk: the status bar says '$(status_bar)'"
restart_and_restore first

type_mask "$window" second
wait_for not_kept "the message while the disk is still full"
rm -f "$small/fill"
# Tried again within a few seconds, without another key.
wait_for 'copy_holds second' "the copy once space came back"
wait_for '[ "$(status_bar)" = "$work/night.zelset" ]' "the status bar to show the file again"
# The copy restored from goes once this window's own is written: a crash
# now offers the set-up once.
[ "$(ls "$state"/*.setup | wc -l)" -eq 1 ] || { echo "FAIL: copies left: $(ls -A "$state")"; exit 1; }
echo "space back: the message goes, the copy holds the latest set-up and the restored one is gone"
restart_and_restore second

press_until "$window" ctrl+s 'grep -q "^MASK  *second$" night.zelset' "the save"
wait_for '! ls "$state"/*.setup >/dev/null 2>&1' "the copy to go after the save"
open_file "$window" "$work/other.zelset"
wait_for '[ "$(status_bar)" = "$work/other.zelset" ]' "the other file in the status bar"
type_mask "$window" third
wait_for 'copy_holds third' "the copy of the other file's set-up"
fill
type_mask "$window" fourth
wait_for not_kept "the message again after the second fill"
echo "after a Save and an Open, a second fill says it again"
restart_and_restore third
rm -f "$small/fill"
echo "the user is told whenever unsaved changes are not kept"
