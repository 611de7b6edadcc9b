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
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
unset NO_AT_BRIDGE
work=$(mktemp -d)
file=$work/night.zelset
printf '%s\n' 'INSTRUMENT            ORVEX' 'MASK                  ' \
  'DATE                  3/2014' 'DEWOFF                offsets.txt' 'CAMERA                LONG' \
  'MODE                  SPEC' 'DEWAR                 Mos3' 'GRATING               ORVEX_600A' \
  'GR_ORDER              1' 'D_ALIGNROT            0.0' 'GR_ANGLE              ' >"$file"
"$program" "$file" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work" "$test_home"' EXIT
wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
/usr/bin/python3 "$here/screen_reader.py" "$window" "$file" || exit 1
echo "a screen reader finds every input, the order, the missing values, the names and the bar"
