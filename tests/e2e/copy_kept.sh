#!/usr/bin/env bash
# The copy of unsaved work in the real program: a burst of twenty keys in two
# seconds writes a synced copy once a second at most (counted by strace) and
# the last key is in the copy within about a second; starts ended by SIGTERM
# leave no locks behind at the next start. (A full disk: copy_told.sh.)
# Usage: copy_kept.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
# LeakSanitizer cannot work under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
new_folder work
pid=
cd "$work" || exit 1
state=$XDG_STATE_HOME/zelvane
write_sample night.zelset
# The program under strace, killed itself: killing strace alone would leave
# it running.
kill_traced() {
  local traced
  traced=$(pgrep -P $pid)
  [ -n "$traced" ] && kill -9 $traced 2>/dev/null
  end_program $pid
  for traced in $traced; do
    wait_for "has_ended $traced" "the traced program to end"
  done
  # The X server drops a killed program's windows a moment later; the next
  # start's window must not be taken for one of them.
  wait_for '[ -z "$(windows)" ]' "the killed program's window to go"
}
click_mask() {
  focus "$window"
  click_input "$window" Mask
  xdotool key ctrl+a
}

# Killed while its first copy is being written (the sync held back): the
# next start offers the typed set-up and leaves no temporary copy. Started
# without a file, whose Open would have the desktop's recent files synced
# first.
launch strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000:when=1 \
  "$zelvane"
wait_window
# Typed again until it arrives: a new window may miss the first keys.
for _ in 1 2 3; do
  click_mask
  xdotool type --delay 20 held
  for _ in $(seq 20); do ls -A "$state" 2>/dev/null | grep -q '^\.window-.*\.setup\.' && break 2; sleep 0.1; done
done
wait_for 'ls -A "$state" 2>/dev/null | grep -q "^\.window-.*\.setup\."' "the temporary copy"
kill_traced
launch "$zelvane"
wait_for '[ -n "$(shown "Unsaved Set-up")" ]' "the offer of the set-up whose copy was being written"
press_until "$(shown 'Unsaved Set-up')" Return '[ -z "$(shown "Unsaved Set-up")" ]' "the restore"
# Restored, it is this window's copy now: the set-up as typed when that copy
# was written (its first keys, at least).
wait_for 'grep -qs "^mask h" "$state"/window-*.setup' "the restored set-up in the new window's copy"
! ls -A "$state" | grep -q '^\.' || { echo "FAIL: a temporary copy is left: $(ls -A "$state")"; exit 1; }
echo "a kill while the first copy was written: the typed set-up is offered, no temporary copy left"
end_program $pid
rm -rf "$state"

# Twenty keys in two seconds: the copy's renames, counted.
launch strace -f -qq -e trace=rename,renameat,renameat2 -o "$work/trace" "$zelvane" night.zelset
wait_window
click_mask
xdotool type --delay 100 abcdefghijklmnopqrst
wait_for 'grep -qs "^mask abcdefghijklmnopqrst$" "$state"/window-*.setup' "the last key in the copy"
# Time for any copy still to come after the last key's to be written, and
# counted: nothing shows that none will.
sleep 1.5
renames=$(grep -c '\.setup"' "$work/trace")
[ "$renames" -le 4 ] || { echo "FAIL: twenty keys in two seconds wrote $renames copies"; exit 1; }
echo "twenty keys in two seconds: $renames synced copies"
kill_traced
rm -rf "$state"

# The disk fails the copy's first rename (EIO; the careful writer's
# renameat, which nothing else calls before): the copy follows once it can.
launch strace -f -qq -o /dev/null -e trace=renameat -e inject=renameat:error=EIO:when=1 "$zelvane"
wait_window
click_mask
xdotool type --delay 20 eio
wait_for 'grep -qs "^mask eio$" "$state"/window-*.setup' "the copy after the failed sync"
kill_traced
rm -rf "$state"

# Ten starts ended by SIGTERM after a save: no lock is left by the next.
for _ in $(seq 10); do
  launch "$zelvane" night.zelset
  wait_window
  # A change each time, so that each start writes a copy and its lock.
  mask=m$RANDOM
  for _ in 1 2 3; do
    click_mask
    xdotool type --delay 20 $mask
    xdotool key ctrl+s
    for _ in $(seq 20); do grep -q "^MASK  *$mask$" night.zelset && break 2; sleep 0.1; done
  done
  grep -q "^MASK  *$mask$" night.zelset || { echo "FAIL: the typed mask was not saved"; exit 1; }
  # The save removes the copy right after the file is written; the kill
  # comes once it has.
  wait_for '! ls "$state"/*.setup >/dev/null 2>&1' "the copy to go after the save"
  end_program $pid TERM
done
launch "$zelvane"
wait_window
left=$(ls "$state"/*.lock 2>/dev/null | wc -l)
[ "$left" -eq 0 ] || { echo "FAIL: $left locks are left after the next start"; exit 1; }
echo "no lock left by ten starts ended by SIGTERM after the next start"
end_program $pid

echo "the copy of unsaved work is kept"
