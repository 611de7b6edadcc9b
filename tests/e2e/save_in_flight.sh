#!/usr/bin/env bash
# The real window while every fsync is held for seconds by strace, as a
# slow NFS server holds it: during the save the Mask field takes typing and
# shows it on the accessibility bus while the file still holds the old text,
# and the status bar says "Saving…"; the file then holds the set-up as it
# was at Ctrl+S, and the title keeps its "*" for what was typed meanwhile.
# Ctrl+Q during a held save waits for it, and the file is whole.
# Usage: save_in_flight.sh ZELVANE
set -u
here=$(cd "$(dirname "$0")" && pwd)
command -v strace >/dev/null || { echo "skipped: strace is not installed"; exit 77; }
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
source "$here/x_helpers.sh"
program=$(realpath "$1")
# A screen reader's bus of its own is started below.
unset NO_AT_BRIDGE
# LeakSanitizer cannot work under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
new_folder work
file=$work/night.zelset
write_sample "$file" MASK=before

hold_us=4000000
launch strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=$hold_us "$program" "$file"
tracer=$pid
wait_for '[ -n "$(pgrep -P "$tracer")" ]' "zelvane under strace"
zelvane_pid=$(pgrep -P "$tracer" | head -n 1)
wait_for '[ -n "$(shown "night.zelset - zelvane")" ]' "the window"
window=$(shown 'night.zelset - zelvane')
status_bar() { /usr/bin/python3 "$here/status_bar.py" "$zelvane_pid" 2>/dev/null; }
mask_reads() { [ "$(/usr/bin/python3 "$here/field_text.py" "$zelvane_pid" Mask 2>/dev/null)" = "$1" ]; }
holds_mask() { grep -q -x "MASK  *$1" "$file"; }
wait_for '[ -n "$(status_bar)" ]' "the window on the accessibility bus"

type_mask "$window" first
wait_for '[ -n "$(shown "[*]night.zelset - zelvane")" ]' "the title to say unsaved"
press_until "$window" ctrl+s '[ "$(status_bar)" = "Saving…" ]' '"Saving…" in the status bar'
# Typed, and read back, while the save is held.
type_mask "$window" typed
wait_for 'mask_reads typed' "the Mask field to read what was typed during the save"
holds_mask before || { echo "FAIL: the save landed before the typing was read back; hold longer"; exit 1; }
wait_for 'holds_mask first' "the save of the mask as at Ctrl+S"
wait_for '[ "$(status_bar)" != "Saving…" ]' '"Saving…" to go'
# Time for the title to change, were it to say saved: nothing shows that it
# will not.
sleep 1
[ -n "$(shown "[*]night.zelset - zelvane")" ] || { echo "FAIL: the title says saved, but the typed mask is not"; exit 1; }
grep -q -x "MASK  *typed" "$file" && { echo "FAIL: the text typed during the save was written"; exit 1; }

# Ctrl+Q straight after Ctrl+S: the program waits for the save, asks
# nothing (nothing is unsaved once it lands) and quits.
press_until "$window" ctrl+s '[ "$(status_bar)" = "Saving…" ]' '"Saving…" for the second save'
xdotool key ctrl+q
for _ in $(seq 300); do has_ended "$zelvane_pid" && break; sleep 0.1; done
has_ended "$zelvane_pid" || { echo "FAIL: zelvane did not quit after its save"; exit 1; }
holds_mask typed || { echo "FAIL: the save in flight at Ctrl+Q did not land:"; cat "$file"; exit 1; }
write_sample "$work/expected" MASK=typed
cmp -s "$file" "$work/expected" || { echo "FAIL: the file is not whole:"; diff "$work/expected" "$file"; exit 1; }
echo "the window took typing during a held save, saved the set-up of Ctrl+S, and Ctrl+Q waited"
