#!/usr/bin/env bash
# The shown file watched in the real window: a change by sed -i with nothing
# unsaved is taken at once, so the next Save writes it back with the typing
# and asks nothing; a change made while an in-place save syncs its backup
# (the sync held back by strace) is caught before the write, asked about,
# and kept with no backup left.
# Usage: watched_file.sh ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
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
"$zelvane" night.zelset &
pid=$!
started $pid
wait_window
sleep 1
sed -i 's/offsets.txt/sed.txt/' night.zelset
sleep 1
type_mask "$window" typed
press_until "$window" ctrl+s 'sound typed sed.txt | cmp -s - night.zelset' "the save of the reloaded file"
[ -z "$(shown 'File Changed on Disk')" ] || { echo "FAIL: a reloaded file was asked about"; exit 1; }
end_program $pid
pid=

# In place (a second link): the backup's syncs are held three seconds each;
# the file is rewritten meanwhile through its other name.
ln night.zelset other.zelset
strace -f -qq -o /dev/null -P "$work/.night.zelset.zelvane-backup~" -P "$work/night.zelset.zelvane-backup~" \
  -e trace=fsync -e inject=fsync:delay_enter=3000000 "$zelvane" night.zelset &
pid=$!
started $pid
wait_window
type_mask "$window" mine
focus "$window"
sleep 0.3
xdotool key ctrl+s
wait_for '[ -e .night.zelset.zelvane-backup~ ] || [ -e night.zelset.zelvane-backup~ ]' "the backup"
sound theirs offsets.txt >rewrite && cat rewrite >other.zelset
wait_for '[ -n "$(shown "File Changed on Disk")" ]' "the question about the change made during the save"
sound theirs offsets.txt | cmp -s - night.zelset || { echo "FAIL: the change made during the save was written over"; exit 1; }
press_until "$(shown 'File Changed on Disk')" Escape '[ -z "$(shown "File Changed on Disk")" ]' "Cancel"
ls -A | grep -q 'zelvane-backup~' && { echo "FAIL: a backup was left: $(ls -A)"; exit 1; }
sound theirs offsets.txt | cmp -s - night.zelset || { echo "FAIL: Cancel wrote"; exit 1; }
pkill -9 -P $pid 2>/dev/null
end_program $pid
pid=
echo "the shown file is watched, and a change during an in-place save is not written over"
