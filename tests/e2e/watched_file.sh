#!/usr/bin/env bash
# The shown file watched in the real window: a change by sed -i with nothing
# unsaved is taken at once, so the next Save writes it back with the typing
# and asks nothing; a change made while an in-place save syncs its backup
# (the sync held back by strace) is caught before the write, asked about,
# and kept with no backup left; one made while a save's rename is held is
# kept and asked about too, and one that cannot be put back is kept beside
# it and told, as is one a third program saved over in that moment; a file
# far larger than a set-up put in its place is never read beyond a set-up's
# size, and Save Anyway writes over it after one question; a device the name
# is made a link to is never opened.
# Usage: watched_file.sh ZELVANE
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ZELVANE_IN_SESSION:-}" ]; then
  ZELVANE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v -e '^dbus-daemon' -e 'SpiRegistry' >&2)
fi
source "$here/x_helpers.sh"
zelvane=$1
# A screen reader's bus of its own reads the bar.
unset NO_AT_BRIDGE
# LeakSanitizer cannot work under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
command -v strace >/dev/null || { echo "FAIL: strace is not installed"; exit 1; }
new_folder work
pid=
cd "$work" || exit 1
sound() { # mask, dewar offset file: the sample's text
  write_sample "$work/.sample" MASK="$1" DEWOFF="$2"
  cat "$work/.sample"
}

sound testmask offsets.txt >night.zelset
launch "$zelvane" night.zelset
wait_window
wait_for 'watches $pid "$work"' "the watch of the file's folder"
sed -i 's/offsets.txt/sed.txt/' night.zelset
wait_for 'bar_words $pid | grep -q "was reloaded"' "the bar to say the change was taken"
type_mask "$window" typed
press_until "$window" ctrl+s 'sound typed sed.txt | cmp -s - night.zelset' "the save of the reloaded file"
[ -z "$(shown 'File Changed on Disk')" ] || { echo "FAIL: a reloaded file was asked about"; exit 1; }
end_program $pid
pid=
# A window still going would be taken for the next one.
wait_for '[ -z "$(windows)" ]' "the window to go"

# Ends the window started under strace, strace's child first, and waits for
# the window to go: a window still going would be taken for the next one.
end_traced() {
  pkill -9 -P $pid 2>/dev/null
  end_program $pid
  pid=
  wait_for '[ -z "$(windows)" ]' "the window to go"
}

# Starts the window on the file under strace with these options, types into
# the mask and saves; sets pid.
save_traced() { # file, strace option...
  local file=$1
  shift
  launch strace -f -qq -o /dev/null "$@" "$zelvane" "$file"
  wait_window
  type_mask "$window" mine
  focus "$window"
  xdotool key ctrl+s
}

# In place (a second link): the backup's syncs are held three seconds each;
# the file is rewritten meanwhile through its other name.
ln night.zelset other.zelset
save_traced night.zelset -P "$work/.night.zelset.zelvane-backup~" -P "$work/night.zelset.zelvane-backup~" \
  -e trace=fsync -e inject=fsync:delay_enter=3000000
wait_for '[ -e .night.zelset.zelvane-backup~ ] || [ -e night.zelset.zelvane-backup~ ]' "the backup"
sound theirs offsets.txt >rewrite && cat rewrite >other.zelset
wait_for '[ -n "$(shown "File Changed on Disk")" ]' "the question about the change made during the save"
sound theirs offsets.txt | cmp -s - night.zelset || { echo "FAIL: the change made during the save was written over"; exit 1; }
press_until "$(shown 'File Changed on Disk')" Escape '[ -z "$(shown "File Changed on Disk")" ]' "Cancel"
ls -A | grep -q 'zelvane-backup~' && { echo "FAIL: a backup was left: $(ls -A)"; exit 1; }
sound theirs offsets.txt | cmp -s - night.zelset || { echo "FAIL: Cancel wrote"; exit 1; }
end_traced

# What the round before left unsaved is not offered.
rm -rf other.zelset "$XDG_STATE_HOME"
sound testmask offsets.txt >night.zelset
launch strace -f -qq -o "$work/reads" -e trace=read,pread64 -P "$work/night.zelset" "$zelvane" night.zelset
wait_window
wait_for 'watches "$(pgrep -P $pid)" "$work"' "the watch of the file's folder"
truncate -s 12G big && mv big night.zelset
wait_for '[ -n "$(bar_words "$(pgrep -P $pid)")" ]' "the bar about the huge file"
type_mask "$window" huge
press_until "$window" ctrl+s '[ -n "$(shown "File Changed on Disk")" ]' "the question about the huge file"
press_until "$(shown 'File Changed on Disk')" alt+a 'sound huge offsets.txt | cmp -s - night.zelset' "Save Anyway"
read=$(sed -n 's/.*) *= *\([0-9][0-9]*\)$/\1/p' "$work/reads" | awk '{ n += $1 } END { print n + 0 }')
[ "$read" -le $((1024 * 1024)) ] || { echo "FAIL: $read bytes of the huge file were read"; exit 1; }
end_traced

# By rename, the rename itself held three seconds (after every comparison
# that comes before it): another program's save made meanwhile stays on
# disk, the window asks about it, and nothing of the window's save is left.
sound testmask offsets.txt >race.zelset
# A state folder of its own: the window before left its unsaved typing.
export XDG_STATE_HOME=$test_home/state-race
save_traced race.zelset -e trace=renameat,renameat2 -e inject=renameat,renameat2:delay_enter=3000000
wait_for '[ -n "$(find . -name ".race.zelset.*")" ]' "the save's new file"
# Time for the save to reach its rename, which strace holds: nothing outside
# the program shows that it has.
sleep 1
sound theirs theirs.txt >.theirs && mv .theirs race.zelset
wait_for '[ -n "$(shown "File Changed on Disk")" ]' "the question about the save made during the rename"
sound theirs theirs.txt | cmp -s - race.zelset || { echo "FAIL: the save made during the rename was replaced"; exit 1; }
press_until "$(shown 'File Changed on Disk')" Escape '[ -z "$(shown "File Changed on Disk")" ]' "Cancel"
sound theirs theirs.txt | cmp -s - race.zelset || { echo "FAIL: Cancel wrote"; exit 1; }
[ -z "$(find . -name ".race.zelset.*")" ] || { echo "FAIL: the save left $(find . -name ".race.zelset.*")"; exit 1; }
end_traced

# Their save, found by the save's exchange, cannot be exchanged back (the
# second renameat2 in this folder refused): the window has saved, and says
# where their text is kept.
# Starts the window on the file, under strace with the second renameat2
# in this folder injected as given, types, lets another program save the
# file by rename and presses Ctrl+S; sets pid.
save_after_theirs() { # file, what strace injects into the exchange back
  sound testmask offsets.txt >"$1"
  # The killed window before left its typing, which would be offered first.
  export XDG_STATE_HOME=$test_home/state-$1
  launch strace -f -qq -o /dev/null -P "$work" -e trace=renameat2 -e inject=renameat2:"$2":when=2 "$zelvane" "$1"
  wait_window
  type_mask "$window" mine
  sound theirs theirs.txt >.theirs && mv .theirs "$1"
  wait_for '[ -n "$(bar_words "$(pgrep -P $pid)")" ]' "the bar about their save"
  focus "$window"
  xdotool key ctrl+s
}
save_after_theirs back.zelset error=EACCES
wait_for '[ -n "$(shown "File Warning")" ]' "the warning that their save is kept elsewhere"
sound mine offsets.txt | cmp -s - back.zelset || { echo "FAIL: the save whose exchange back failed is not in the file"; exit 1; }
kept=$(ls -A | grep '^\.back\.zelset\..*\.zelvane-backup~$')
sound theirs theirs.txt | cmp -s - "$kept" || { echo "FAIL: their save was not kept: $(ls -A)"; exit 1; }
press_until "$(shown 'File Warning')" Return '[ -z "$(shown "File Warning")" ]' "OK"
end_traced

# A third program saves while that exchange back is held: its save is what
# the file holds, the window says where the second is kept, and then asks
# about the third's.
save_after_theirs third.zelset delay_enter=2000000
wait_for 'sound mine offsets.txt | cmp -s - third.zelset' "the exchange"
sound third third.txt >.third && mv .third third.zelset
wait_for '[ -n "$(shown "File Warning")" ]' "the warning that the second save is kept"
kept=$(ls -A | grep '^\.third\.zelset\..*zelvane-backup~$')
sound theirs theirs.txt | cmp -s - "$kept" || { echo "FAIL: the second save is not kept: $(ls -A)"; exit 1; }
press_until "$(shown 'File Warning')" Return '[ -z "$(shown "File Warning")" ]' "OK"
wait_for '[ -n "$(shown "File Changed on Disk")" ]' "the question about the third save"
sound third third.txt | cmp -s - third.zelset || { echo "FAIL: the third save is not in the file"; exit 1; }
press_until "$(shown 'File Changed on Disk')" Escape '[ -z "$(shown "File Changed on Disk")" ]' "Cancel"
end_traced
# The name made a link to a device: the watch judges it before it opens, as
# Open does, and never opens the device (strace -y names what a descriptor
# opened is). A set-up put back is read again.
sound testmask offsets.txt >dev.zelset
export XDG_STATE_HOME=$test_home/state-dev
launch strace -f -qq -y -o "$work/opens" -e trace=open,openat "$zelvane" dev.zelset
wait_window
opened() { grep -cE "= [0-9]+<$1[<>]" "$work/opens"; }
wait_for '[ "$(opened "$work/dev.zelset")" -gt 0 ]' "Open to read the file"
ln -sf /dev/zero dev.zelset
# Time for the watch to judge the link, and to open the device were it to.
sleep 2
[ "$(opened /dev/zero)" -eq 0 ] || { echo "FAIL: the watch opened the device: $(grep /dev/zero "$work/opens" | head -n 1)"; exit 1; }
before=$(opened "$work/dev.zelset")
rm dev.zelset && sound back offsets.txt >dev.zelset
wait_for '[ "$(opened "$work/dev.zelset")" -gt "$before" ]' "the watch to read the set-up put back"
[ "$(opened /dev/zero)" -eq 0 ] || { echo "FAIL: the device was opened"; exit 1; }
end_traced
echo "the shown file is watched, a change during an in-place save or a rename is not written over, a huge file is never read, and a device is never opened"
