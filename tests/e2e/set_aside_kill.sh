#!/usr/bin/env bash
# The real program killed in the moment before it puts back another
# program's save that its exchange found (strace kills it at its save
# thread's exchange back): its own text is at the name, theirs in its hidden
# file. Started again on the file with the copy of its unsaved work
# restored, the window's bar names that hidden file as holding the other
# program's save and offers theirs as a change; Merge puts theirs back at
# the name and takes it into the form, this window's text stays in the
# save's own hidden file, and the next Save writes both sides' work without
# a question.
# Usage: set_aside_kill.sh ZELVANE
set -u
# A screen reader's bus of the test's own, in a D-Bus session of its own.
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
unset NO_AT_BRIDGE
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_helpers.sh"
command -v strace >/dev/null || { echo "skipped: strace is not installed"; exit 77; }
strace -f -qq -o /dev/null true 2>/dev/null || { echo "skipped: strace may not trace programs here"; exit 77; }
zelvane=$(realpath "$1")
# LeakSanitizer cannot work under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
new_folder work
state=$XDG_STATE_HOME/zelvane
# The shown file alone in its folder, so that what the save leaves there is
# all there is.
folder=$(realpath "$work")/night
mkdir "$folder"
file=$folder/night.zelset
write_sample "$file"
write_sample "$work/ours" MASK=tonight
write_sample "$work/theirs" DEWOFF=theirs.txt
write_sample "$work/merged" MASK=tonight DEWOFF=theirs.txt
bar() { /usr/bin/python3 "$here/info_bar.py" "$pid" 2>/dev/null; }
field() { /usr/bin/python3 "$here/field_text.py" "$pid" "$1" 2>/dev/null; }
hidden() { find "$folder" -maxdepth 1 -name '.night.zelset.*' | sort; }
left() { ls -A "$folder" | tr '\n' ' '; }

# The save thread, a new one for each save, links its whole new file to
# the name that tells what it holds, then exchanges it with the file, and
# exchanges back when that is not what was read. Its one link is held, so
# that the other program's save comes before the exchange; its second
# exchange is where it is killed. Only calls in the file's folder count:
# the copy of unsaved work is written in the state folder.
launch strace -f -qq -o /dev/null -P "$folder" -e trace=linkat,renameat2 \
  -e inject=linkat:delay_enter=5000000:when=1 -e inject=renameat2:signal=SIGKILL:when=2 \
  "$zelvane" "$file"
tracer=$pid
wait_for '[ -n "$(pgrep -P "$tracer")" ]' "zelvane under strace"
traced=$(pgrep -P "$tracer" | head -n 1)
wait_window
type_mask "$window" tonight
wait_for 'grep -qs "^mask tonight$" "$state"/window-*.setup' "the copy of the typed mask"
press_until "$window" ctrl+s '[ -n "$(hidden)" ]' "the save's new file"
# Written whole: the link comes next, and waits.
wait_for 'cmp -s "$(hidden)" "$work/ours"' "the save's new file written whole"
cp "$work/theirs" "$folder/.theirs" && mv "$folder/.theirs" "$file"
# Still before the link, and so before the exchange.
case $(hidden) in
  "$folder"/.night.zelset.??????) ;;
  *) echo "FAIL: the other program's save came after the save's link (left: $(left))"; exit 1 ;;
esac
wait_for 'has_ended "$tracer"' "the save to be killed at its exchange back"
wait "$tracer"
status=$?
[ $status -eq 137 ] || { echo "FAIL: zelvane under strace ended with status $status, not killed"; exit 1; }
wait_for 'has_ended "$traced"' "the killed program to end"
# The X server drops a killed program's window a moment later; the next
# start's window must not be taken for it.
wait_for '[ -z "$(windows)" ]' "the killed program's window to go"

# What the kill left: this window's text at the name, theirs beside it in
# the save's own hidden file, and the copy of the unsaved work.
cmp -s "$file" "$work/ours" || fail "after the kill the file does not hold this window's text"
aside=$(hidden)
case $aside in
  "$folder"/.night.zelset.*.zelvane-backup~) ;;
  *) echo "FAIL: the kill left $(left)"; exit 1 ;;
esac
aside_name=$(basename "$aside")
cmp -s "$aside" "$work/theirs" || fail "after the kill $aside_name does not hold the other program's save"
[ "$(ls -A "$folder" | wc -l)" -eq 2 ] || fail "after the kill the folder holds $(left)"
grep -qs "^mask tonight$" "$state"/window-*.setup || fail "after the kill the copy of the unsaved work is gone"

# Started again on the file, the copy restored: the bar names where their
# save lies, and offers it against what was read before.
start "$file"
wait_for '[ -n "$(shown "Unsaved Set-up")" ]' "the offer of the set-up left unsaved"
press_until "$(shown 'Unsaved Set-up')" Return '[ -z "$(shown "Unsaved Set-up")" ]' "the restore"
window=$(windows | tail -n 1)
said="A save cut short set another program's save of “night.zelset” aside in $aside_name; the file holds the text that save wrote.
Changed there: Dewar Offset File.
[Merge]
[Reload]
[Keep Mine]"
# Waited for here, so that a bar that says something else is shown.
for _ in $(seq 100); do
  seen=$(bar)
  [ "$seen" = "$said" ] && break
  sleep 0.1
done
[ "$seen" = "$said" ] || { echo "FAIL: the bar does not name the other program's save; it says:"; echo "$seen"; exit 1; }
[ "$(field Mask)" = tonight ] || fail "the restored window's mask reads '$(field Mask)'"
[ -n "$(shown '[*]night.zelset - zelvane')" ] || fail "the restored window's title does not say unsaved"
cmp -s "$file" "$work/ours" && cmp -s "$aside" "$work/theirs" || fail "the start moved a file: $(left)"

# Merge: theirs goes back to the name, ours takes its place beside it, and
# the form holds both sides' work.
press_until "$window" alt+m 'cmp -s "$file" "$work/theirs"' "Merge to put the other program's save back"
cmp -s "$aside" "$work/ours" || fail "after Merge $aside_name does not hold this window's text"
[ "$(ls -A "$folder" | wc -l)" -eq 2 ] || fail "after Merge the folder holds $(left)"
wait_for '[ -z "$(bar)" ]' "the bar to go after Merge"
[ "$(field Mask)" = tonight ] || fail "after Merge the mask reads '$(field Mask)'"
[ "$(field 'Dewar Offset File')" = theirs.txt ] ||
  fail "after Merge the dewar offset file reads '$(field 'Dewar Offset File')'"
[ -n "$(shown '[*]night.zelset - zelvane')" ] || fail "after Merge the title does not say unsaved"

# The merge saved as it is, with no question: nothing was taken over.
press_until "$window" ctrl+s '[ -n "$(shown "night.zelset - zelvane")" ]' "the save of the merge"
[ -z "$(shown 'File Changed on Disk')" ] || fail "the save of the merge asked about a change"
cmp -s "$file" "$work/merged" || fail "the save of the merge wrote: $(cat "$file")"
cmp -s "$aside" "$work/ours" || fail "the save of the merge touched $aside_name"
press_until "$window" ctrl+q 'has_ended $pid' "the window to quit"
finish "a save killed at its exchange back: the next start names the other program's save, and Merge keeps both"
