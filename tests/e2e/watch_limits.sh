#!/usr/bin/env bash
# The system's inotify instances, or its watches, used up: made to fail by
# strace for this program alone, never by the machine's limits. The window
# comes up with no assertion box, the status bar says that changes made
# elsewhere are not watched, and a Save still asks about a change made
# there meanwhile. With only the folder above refused, it says just that.
# Usage: watch_limits.sh ZELVANE
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
source "$here/x_helpers.sh"
zelvane=$1
# A screen reader's bus of its own reads the status bar; LeakSanitizer
# cannot work under ptrace.
unset NO_AT_BRIDGE
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
command -v strace >/dev/null || { echo "FAIL: strace is not installed"; exit 1; }
new_folder work
pid=
cd "$work" || exit 1

program() { pgrep -P "$pid" -n; }
status_bar() { /usr/bin/python3 "$here/status_bar.py" "$(program)" 2>/dev/null; }
for fault in inotify_init,inotify_init1:error=EMFILE inotify_add_watch:error=ENOSPC; do
  # Nothing left unsaved by the round before is offered.
  rm -rf "$XDG_STATE_HOME"
  write_sample night.zelset
  launch strace -f -qq -o /dev/null -e trace=inotify_init,inotify_init1,inotify_add_watch -e inject="$fault" \
    "$zelvane" night.zelset
  wait_window
  wait_for 'status_bar | grep -q -x "Changes made elsewhere are not watched: the system.s limit is reached."' \
    "the status bar to say that changes are not watched ($fault)"
  others=$(xdotool search --onlyvisible --pid "$(program)" --name '.' 2>/dev/null | grep -v -x "$window")
  [ -z "$others" ] || { echo "FAIL: another window came ($fault): $(xdotool getwindowname $others)"; exit 1; }
  type_mask "$window" mine
  write_sample elsewhere MASK=theirs && mv elsewhere night.zelset
  press_until "$window" ctrl+s '[ -n "$(shown "File Changed on Disk")" ]' "the question at Save ($fault)"
  press_until "$(shown 'File Changed on Disk')" Escape '[ -z "$(shown "File Changed on Disk")" ]' "Cancel"
  write_sample - MASK=theirs | cmp -s - night.zelset || { echo "FAIL: their change was written over"; exit 1; }
  # strace lets its program go on when it ends: the program goes first.
  child=$(program)
  pkill -9 -P "$pid"
  end_program "$child"
  end_program $pid
  pid=
  echo "with $fault: no assertion, the status bar says so, and Save asks"
done

# Only the folder above the file's refused a watch: the status bar says what
# is true (the file is watched, its folder's moves are not), and another
# program's change is taken at once, so that Save asks nothing.
rm -rf "$XDG_STATE_HOME"
mkdir sub
write_sample sub/night.zelset
launch strace -f -qq -o /dev/null -P "$work" -e trace=inotify_add_watch -e inject=inotify_add_watch:error=ENOSPC \
  "$zelvane" sub/night.zelset
wait_window
wait_for 'status_bar | grep -q -x "Changes to the file are watched, but a folder above it being moved or replaced is not seen."' \
  "the status bar to say that the folder above is not watched"
write_sample elsewhere DEWOFF=theirs.txt && mv elsewhere sub/night.zelset
wait_for 'bar_words "$(program)" | grep -q "was reloaded"' "the bar to say the change was taken"
type_mask "$window" mine
press_until "$window" ctrl+s 'write_sample - MASK=mine DEWOFF=theirs.txt | cmp -s - sub/night.zelset' \
  "the save of the file taken from the other program"
[ -z "$(shown 'File Changed on Disk')" ] || { echo "FAIL: a change the watch saw was asked about"; exit 1; }
child=$(program)
pkill -9 -P "$pid"
end_program "$child"
end_program $pid
pid=
echo "with the folder above unwatched: the status bar says the file is watched, and the change is taken"
