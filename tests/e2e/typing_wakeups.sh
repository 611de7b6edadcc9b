#!/usr/bin/env bash
# Typing does not keep the window awake: over thirty typed keys its main
# thread signals its own main loop a few times at most, and once the keys
# are handled and the copy kept it goes back to sleep (an idle handler
# asking for more, or setting something that makes a new event, would poll
# thousands of times a second). Counted by strace, with
# the accessibility bridge off as in every test; with a screen reader on
# the bus GTK's bridge adds its own wake-ups (docs/testing.md).
# Usage: typing_wakeups.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
command -v strace >/dev/null || { echo "FAIL: strace is not installed"; exit 1; }
# LeakSanitizer cannot work under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
new_folder work
new_folder logs
cd "$work" || exit 1
state=$XDG_STATE_HOME/zelvane
write_sample night.zelset MASK=
# Not beside the file: the watch would wake the window for each line strace
# writes, and strace would write a line for each wake-up, for ever.
trace=$logs/trace
launch strace -f -qq -e trace=write,poll,ppoll -o "$trace" "$zelvane" night.zelset
wait_window
traced=$(pgrep -P $pid)
# Typed again until it arrives: a new window may miss the first keys.
for _ in 1 2 3; do
  focus "$window"
  click_input "$window" Mask
  xdotool type --delay 20 a
  for _ in $(seq 20); do [ -n "$(shown "[*]night.zelset - zelvane")" ] && break 2; sleep 0.1; done
done
typing=$(wc -l <"$trace")
for _ in $(seq 30); do xdotool type --delay 20 a; done
wait_for 'grep -qs "^mask a\{31,33\}$" "$state"/window-*.setup' "the keys in the copy"
# The last change has reached idle time (the copy holds it): from here on
# the window has nothing to do. What that change set going (the copy's
# sync, GTK's redraw) ends within the half second before the count starts,
# and the count is of what the window does over the two seconds after: both
# are spans of time, which nothing outside the window can stand for.
sleep 0.5
settled=$(wc -l <"$trace")
sleep 2
# The main thread's calls from this line of the trace on.
main_thread() { tail -n +"$(($1 + 1))" "$trace" | grep "^$traced "; }
writes=$(main_thread "$typing" | grep -c ' write(')
polls_after=$(main_thread "$settled" | grep -c ' poll(\| ppoll(')
echo "thirty keys: $writes writes by the main thread, $polls_after polls in the two seconds after"
[ "$writes" -le 10 ] || { echo "FAIL: the main thread wrote $writes times for thirty keys"; exit 1; }
[ "$polls_after" -le 200 ] || { echo "FAIL: the settled window polled $polls_after times"; exit 1; }
