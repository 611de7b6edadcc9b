#!/usr/bin/env bash
# Starts the built program on a private session bus with the accessibility
# bus, as a desktop session would, and reads it as a screen reader does.
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
source "$here/x_helpers.sh"
# A screen reader's bus of its own is started below.
unset NO_AT_BRIDGE
new_folder work
file=$work/night.zelset
write_sample "$file" MASK= GR_ANGLE=
launch "$program" "$file"
wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
/usr/bin/python3 "$here/screen_reader.py" "$window" "$file" || exit 1
echo "a screen reader finds every input, the order, the missing values, the names and the bar"
