#!/usr/bin/env bash
# File > Compare With... as a person and a screen reader use it: the File
# menu's key, the chooser typed into, then the window read through the
# accessibility bus (its list focused and named, its rows and buttons),
# Alt+T taking the one row, Escape closing it, and Ctrl+Z taking the take
# back. Neither file is written.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
source "$here/x_helpers.sh"
# A screen reader's bus of its own is started below.
unset NO_AT_BRIDGE
zelvane=$1
new_folder work
write_sample "$work/night.zelset"
write_sample "$work/other.zelset" MASK=othermask
cp "$work/night.zelset" "$work/night.expected"
cp "$work/other.zelset" "$work/other.expected"

title() { xdotool getwindowname "$window" 2>/dev/null; }
start "$work/night.zelset"
wait_for '[ "$(title)" = "night.zelset - zelvane" ]' "the file's title"

# Alt+F, then Compare With's key; the chooser takes a typed path.
open_menu "$window" f
xdotool key c
wait_for '[ -n "$(shown "Compare with zelset file")" ]' "the chooser titled Compare with zelset file"
choose_path "$(shown "Compare with zelset file")" "$work/other.zelset" yes

/usr/bin/python3 "$here/compare_window.py" "$window" || fail "the compare window as a screen reader reads it"
wait_for '[ "$(title)" = "night.zelset - zelvane" ]' "the take undone in the title"
cmp -s "$work/night.zelset" "$work/night.expected" || fail "the file shown was written"
cmp -s "$work/other.zelset" "$work/other.expected" || fail "the file compared with was written"
[ "$(ls "$work" | sort | tr '\n' ' ')" = "night.expected night.zelset other.expected other.zelset " ] ||
  fail "files were made beside them: $(ls "$work")"

press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
wait "$pid" || fail "zelvane exited with status $?"
finish "Compare With lists the input that differs to the keyboard and a screen reader; a take is one Undo"
