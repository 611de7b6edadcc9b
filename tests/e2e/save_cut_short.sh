#!/usr/bin/env bash
# A save cut short at every step, by a kill or an error the kernel is made
# to return (strace's fault injection): the file holds the old text or the
# new one whole, or a backup holds the old one whole, readable by the file's
# owner and nobody who could not read the file; the next check names such a
# backup. A late error says the set-up was saved; a failed restore says
# where the old text is; a file swapped for a link meanwhile is refused.
# Usage: save_cut_short.sh SAVE_FILE ZELSET_CHECK
set -u
save=$(realpath "$1")
check=$(realpath "$2")
command -v strace >/dev/null || { echo "FAIL: strace is not installed"; exit 1; }
# LeakSanitizer cannot work under ptrace; a sanitized build's other checks can.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
# Other accounts run the save and write their traces in this folder: made
# in /tmp, which every account may reach, not in TMPDIR, which may be
# private to this one (pam_tmpdir gives each user a 0700 one).
# shellcheck source=x_helpers.sh
source "$(dirname "$0")/x_helpers.sh"
new_folder work /tmp/zelvane-save.XXXXXX
cd "$work" || exit 1
chmod 755 "$work"
# Run by other accounts too, which may not reach the build's folder.
cp "$save" "$work/save_file" && chmod 755 "$work/save_file"
save=$work/save_file

write_sample old
# Shorter than the old, so that a write into the file not yet cut to its
# length leaves a mix of both.
sed 's/testmask/m/' old >new
spare=$work/spare
# Written by whichever account the save runs as.
traces=$work/traces
mkdir "$traces" && chmod 1777 "$traces"

# Every system call the save makes, as "name occurrence", from one run.
steps() { # runner...
  rm -f "$traces/trace"
  "$@" strace -f -qq -o "$traces/trace" ${refused:+-e inject=renameat2:error=EINVAL} \
    "$save" "$target" "$work/new" "$spare" ${expect_file:+"$expect_file"} >/dev/null
  awk '{ sub(/^[0-9]+ +/, ""); if (match($0, /^[a-z0-9_]+\(/)) {
           name = substr($0, 1, RLENGTH - 1); print name, ++seen[name] } }' "$traces/trace"
}

# After a save cut short: old or new whole, or the old whole in a backup;
# a backup, where there is one, is always the old text whole.
judge() { # what
  local whole=0 kept=0 b
  cmp -s "$target" old && whole=1
  cmp -s "$target" new && whole=1
  for b in "$target.zelvane-backup~" "$spare"/*~; do
    [ -e "$b" ] || continue
    if cmp -s "$b" old; then kept=1; else fail "$1: the backup $b is not the old text whole"; fi
  done
  # What a save by rename left under its own names: the old text moved
  # aside, or the new one, whole.
  for b in "$(dirname "$target")/.$(basename "$target")".??????.*-*.zelvane-backup~; do
    [ -e "$b" ] || continue
    if cmp -s "$b" old; then kept=1; elif cmp -s "$b" new; then whole=1
    else fail "$1: $b is neither the old text nor the new whole"; fi
  done
  [ $whole -eq 1 ] || [ $kept -eq 1 ] || fail "$1: neither the old text nor the new is whole anywhere"
  [ $kept -eq 1 ] && [ $whole -eq 0 ] && left_mixed=$((left_mixed + 1))
  return 0
}

cut_everywhere() { # what, reset function, runner...
  local what=$1 reset=$2 name n status
  shift 2
  $reset
  local list
  list=$(steps "$@")
  left_mixed=0
  local cuts=0
  while read -r name n; do
    [ "$name" = exit_group ] && continue
    $reset
    # strace ends as its tracee did; the subshell stays to say nothing of it.
    [ -n "${refused:-}" ] && [ "$name" = renameat2 ] && continue
    ("$@" strace -f -qq -o /dev/null -e trace="$name${refused:+,renameat2}" -e inject="$name":signal=SIGKILL:when="$n" \
      ${refused:+-e inject=renameat2:error=EINVAL} \
      "$save" "$target" "$work/new" "$spare" ${expect_file:+"$expect_file"} || true) >/dev/null 2>&1
    cuts=$((cuts + 1))
    judge "$what, killed at $name #$n"
    [ -n "${after_cut:-}" ] && $after_cut "$what, killed at $name #$n"
  done <<<"$list"
  [ $cuts -gt 50 ] || fail "$what: only $cuts steps were cut"
  [ "${expect_mixed:-0}" -eq 0 ] || [ $left_mixed -gt 0 ] ||
    fail "$what: no cut left a mix in the file, so the backup was never tried"
  echo "$what: cut at each of $cuts steps; $left_mixed left the old text in a backup only"
}

# The rename path: one's own plain file.
reset_plain() { rm -rf "$work/plain" "$spare"; mkdir "$work/plain"; cp old "$work/plain/n.zelset"; target=$work/plain/n.zelset; }
cut_everywhere "a replaced file" reset_plain

# The in-place path: a file with two names.
reset_linked() {
  rm -rf "$work/linked" "$spare"; mkdir "$work/linked"
  cp old "$work/linked/n.zelset"; ln "$work/linked/n.zelset" "$work/linked/other.zelset"
  target=$work/linked/n.zelset
}
expect_mixed=1
cut_everywhere "a file written in place" reset_linked
expect_mixed=0

# As the window saves, compared with what was read; also where the file
# system refuses the exchange (NFS, many FUSE file systems), where for a
# moment no file has the name: whatever a kill leaves under the save's own
# names is the old text or the new whole, and the checker names it as what
# it holds, the file there or not.
named_left() { # what
  local b out
  out=$("$check" "$target")
  for b in "$(dirname "$target")/.$(basename "$target")".??????.*-*.zelvane-backup~; do
    [ -e "$b" ] || continue
    if cmp -s "$b" old; then
      grep -qF "an interrupted save left the previous text in $(basename "$b") [interrupted-save]" <<<"$out" ||
        fail "$1: the previous text left in $(basename "$b") is not named: $out"
    else
      grep -qF "an interrupted save left the text it was saving in $(basename "$b") [interrupted-save]" <<<"$out" ||
        fail "$1: the new text left in $(basename "$b") is not named: $out"
    fi
  done
}
after_cut=named_left
expect_file=$work/old
cut_everywhere "a replaced file, compared" reset_plain
refused=1
cut_everywhere "a replaced file, compared, the exchange refused" reset_plain
refused=
# Killed at the step after the exchange: the file holds the new text, and
# the previous text, moved aside, is named.
reset_plain
steps >"$work/list"
at=$(awk '{ sub(/^[0-9]+ +/, ""); if (match($0, /^[a-z0-9_]+\(/)) { n++; if (found) { print n; exit }
             if ($0 ~ /RENAME_EXCHANGE/) found = 1 } }' "$traces/trace")
after=$(sed -n "${at:-0}p" "$work/list")
[ -n "$after" ] || fail "the compared save made no exchange"
reset_plain
(strace -f -qq -o /dev/null -e trace="${after% *}" -e inject="${after% *}":signal=SIGKILL:when="${after#* }" \
  "$save" "$target" "$work/new" "$spare" "$work/old" || true) >/dev/null 2>&1
cmp -s "$target" new || fail "killed after the exchange: the new text is not in the file"
"$check" "$target" | grep -q "an interrupted save left the previous text in \.n\.zelset\..*\.zelvane-backup~ \[interrupted-save\]" ||
  fail "killed after the exchange: the previous text is not named: $("$check" "$target")"
# Killed in the moment without a file, where the exchange is refused: the
# checker names both what was moved aside and what was written.
reset_plain
(strace -f -qq -o /dev/null -e trace=linkat,renameat2 -e inject=renameat2:error=EINVAL \
  -e inject=linkat:signal=SIGKILL:when=2 "$save" "$target" "$work/new" "$spare" "$work/old" || true) >/dev/null 2>&1
[ ! -e "$target" ] || fail "the save without the exchange was not killed in its moment without a file"
named_left "killed with no file at the name"
[ "$("$check" "$target" | grep -c "interrupted-save")" = 2 ] || fail "killed with no file at the name: $("$check" "$target")"
after_cut= expect_file=

# A backup left behind is named by the checker and the File Warning's words.
reset_linked
(strace -f -qq -o /dev/null -e inject=ftruncate:signal=SIGKILL:when=1 "$save" "$target" "$work/new" "$spare" || true) >/dev/null 2>&1
[ -e "$target.zelvane-backup~" ] || fail "a save killed at the truncation left no backup"
"$check" "$target" >"$work/out"
grep -qx "$target:1: warning: an interrupted save left the previous text in n.zelset.zelvane-backup~ \[interrupted-save\]" "$work/out" ||
  fail "the checker did not name the backup: $(cat "$work/out")"
# A later save leaves it as it was.
"$save" "$target" "$work/new" "$spare" >/dev/null || fail "the save after an interrupted one failed"
cmp -s "$target" new && cmp -s "$target.zelvane-backup~" old || fail "the save after an interrupted one touched the backup"

# A file system that cannot exchange (EINVAL): the steps without it; the
# save goes through, or finds a change.
# Only the first renameat2 fails: where the C library's renameat is itself
# a renameat2 (arm64, riscv64), the plain rename must go through.
rm -rf "$work/race"; mkdir "$work/race"; cp old "$work/race/r.zelset"
said=$(strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:error=EINVAL:when=1 \
  "$save" "$work/race/r.zelset" "$work/new" "$spare" "$work/old")
[ "$said" = saved ] && cmp -s "$work/race/r.zelset" new || fail "without the exchange: $said"
said=$(strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:error=EINVAL:when=1 \
  "$save" "$work/race/r.zelset" "$work/new" "$spare" "$work/old")
case $said in "failed: the file has changed on disk"*) ;; *) fail "without the exchange, a change: $said" ;; esac
[ "$(ls -A "$work/race")" = r.zelset ] || fail "without the exchange: left $(ls -A "$work/race")"

# Two long names alike in their first 180 bytes keep their backups apart:
# one left by an interrupted save of the first is named for it, and not
# taken for the second's.
long=$(printf 'n%.0s' $(seq 190))
rm -rf "$work/long"; mkdir "$work/long"
for end in a b; do
  cp old "$work/long/$long-$end.zelset"; ln "$work/long/$long-$end.zelset" "$work/long/$end"
done
(strace -f -qq -o /dev/null -e inject=ftruncate:signal=SIGKILL:when=1 "$save" "$work/long/$long-a.zelset" "$work/new" "$spare" || true) >/dev/null 2>&1
"$check" "$work/long/$long-a.zelset" | grep -q "interrupted-save" || fail "the long name's backup is not found"
"$check" "$work/long/$long-b.zelset" >"$work/out" || fail "a long name alike at the start is reported: $(cat "$work/out")"
"$save" "$work/long/$long-b.zelset" "$work/new" "$spare" >/dev/null && cmp -s "$work/long/b" new ||
  fail "the save of the second long name failed"
[ "$(ls "$work/long" | grep -c 'zelvane-backup~$')" = 1 ] || fail "long names: $(ls "$work/long")"

# A late error: the new text is in place, and the save says so.
reset_plain
out=$(strace -f -qq -o /dev/null -e inject=fsync:error=EIO:when=2 "$save" "$target" "$work/new" "$spare")
status=$?
[ $status -eq 3 ] && [ "$out" = "saved, not permanent: the disk reported an error" ] ||
  fail "an error syncing the folder after the rename: status $status, '$out'"
cmp -s "$target" new || fail "the late error's file does not hold the new text"

# The write fails and so does putting the old text back: said, and where.
reset_linked
out=$(strace -f -qq -o /dev/null -e inject=pwrite64:error=EIO:when=2+ "$save" "$target" "$work/new" "$spare")
status=$?
[ $status -eq 1 ] && [ "$out" = "failed: the old text could not be put back; the file is damaged, and its old text is kept in $target.zelvane-backup~" ] ||
  fail "a failed restore: status $status, '$out'"
cmp -s "$target.zelvane-backup~" old || fail "the failed restore's backup is not the old text"

# The file swapped for a link while the save waits to open it: refused.
reset_linked
printf 'not to be touched\n' >"$work/elsewhere"
steps >/dev/null
nth=$(grep '^[0-9]* *openat(' "$traces/trace" | grep -n 'n.zelset", O_RDWR' | cut -d: -f1)
( strace -f -qq -o /dev/null -e inject=openat:delay_enter=1500000:when="$nth" \
    "$save" "$target" "$work/new" "$spare" >"$work/out"; echo $? >"$work/status" ) &
# Time for the save to reach the open strace holds: nothing outside it shows that it has.
sleep 0.7
mv "$target" "$work/linked/moved.zelset" && ln -s "$work/elsewhere" "$target"
wait
[ "$(cat "$work/status")" = 1 ] && [ "$(cat "$work/out")" = "failed: the file was replaced by something else while it was saved" ] ||
  fail "a swap for a link: status $(cat "$work/status"), '$(cat "$work/out")'"
[ "$(cat "$work/elsewhere")" = "not to be touched" ] || fail "the swapped-in link was followed"
[ -n "$nth" ] || fail "the file's open was not traced"

# As another observer in the group's folder: the file is written in place,
# and a backup left behind is readable by the file's owner, by the group as
# the file is, and by nobody else.
if [ "$(id -u)" -eq 0 ]; then
  as() { setpriv --reuid="$1" --regid="$1" --groups=43100 "${@:2}"; }
  reset_shared() {
    rm -rf "$work/night" "$spare"; mkdir "$work/night"
    chown 0:43100 "$work/night"; chmod 2770 "$work/night"
    cp old "$work/night/n.zelset"; chown 43101:43100 "$work/night/n.zelset"; chmod 0660 "$work/night/n.zelset"
    mkdir -p "$spare"; chown 43102:43102 "$spare"; chmod 700 "$spare"
    target=$work/night/n.zelset
  }
  backup_as_open_as_the_file() { # what
    [ -e "$target.zelvane-backup~" ] || return 0
    as 43101 cat "$target.zelvane-backup~" >/dev/null 2>&1 || fail "$1: the file's owner cannot read the backup"
    as 43103 cat "$target.zelvane-backup~" >/dev/null 2>&1 || fail "$1: the group cannot read the backup"
    [ $(( 8#$(stat -c %a "$target.zelvane-backup~") & 7 )) -eq 0 ] || fail "$1: the backup is open to others"
    return 0
  }
  after_cut=backup_as_open_as_the_file
  expect_mixed=1
  cut_everywhere "obs2 saving obs1's file" reset_shared as 43102
  expect_mixed=0
  after_cut=
fi

# A sync interrupted by a signal is asked again: the save succeeds, by
# rename and in place (a second link).
for links in 1 2; do
  rm -rf "$work/eintr"; mkdir "$work/eintr"; cp old "$work/eintr/e.zelset"
  [ $links -eq 2 ] && ln "$work/eintr/e.zelset" "$work/eintr/other"
  said=$(strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EINTR:when=1 \
    "$save" "$work/eintr/e.zelset" "$work/new" "$spare")
  status=$?
  [ $status -eq 0 ] && [ "$said" = saved ] || fail "an interrupted sync ($links links): $status, $said"
  cmp -s "$work/eintr/e.zelset" new || fail "an interrupted sync ($links links): the new text is not there"
done

# Waits until the save has made its new file beside the file named.
until_new_file() { # folder, file name, what
  local tries=0
  until [ -n "$(find "$1" -name ".$2.*")" ]; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { fail "$3: the save made no new file"; return 1; }
    sleep 0.05
  done
}

# Changes made while a save by rename syncs its new file (the sync held back
# by strace) are caught before the rename: a link swapped in for the file,
# and a file that appears where there was none.
rm -rf "$work/race"; mkdir "$work/race"; cp old "$work/race/r.zelset"; cp old "$work/race/theirs"
strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2000000:when=1 \
  "$save" "$work/race/r.zelset" "$work/new" "$spare" "$work/old" >"$work/race/said" &
held=$!
# The save's new file made: its sync, which strace holds, comes next.
until_new_file "$work/race" r.zelset "a link swapped in"
ln -sf theirs "$work/race/r.zelset"
wait $held
grep -q "^failed: the file has changed on disk" "$work/race/said" ||
  fail "a link swapped in during the save: $(cat "$work/race/said")"
[ -L "$work/race/r.zelset" ] && cmp -s "$work/race/theirs" old || fail "the link swapped in was replaced"
rm -f "$work/race/r.zelset"
strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2000000:when=1 \
  "$save" "$work/race/r.zelset" "$work/new" "$spare" - >"$work/race/said" &
held=$!
# The save's new file made: its sync, which strace holds, comes next.
until_new_file "$work/race" r.zelset "a file made where there was none"
printf 'theirs\n' >"$work/race/r.zelset"
wait $held
grep -q "^failed: the file has changed on disk" "$work/race/said" ||
  fail "a file made where there was none during the save: $(cat "$work/race/said")"
[ "$(cat "$work/race/r.zelset")" = theirs ] || fail "the file made meanwhile was written over"

# The rename itself held back (strace), after every comparison that comes
# before it: another program's save made meanwhile, by rename over the file
# or as a new file where there was none, is what the file holds afterwards,
# and the save says the file changed; nothing of the save is left.
held_save() { # expected, what
  strace -f -qq -o /dev/null -e trace=renameat,renameat2 -e inject=renameat,renameat2:delay_enter=2000000:when=1 \
    "$save" "$work/race/r.zelset" "$work/new" "$spare" "$1" >"$work/said" &
  held=$!
  until_new_file "$work/race" r.zelset "$2"
  # Time for the save to go from its new file to the rename strace holds.
  sleep 0.5
  sound_theirs >"$work/race/.theirs" && mv "$work/race/.theirs" "$work/race/r.zelset"
  wait $held
  grep -q "^failed: the file has changed on disk" "$work/said" || fail "$2: $(cat "$work/said")"
  [ "$(cat "$work/race/r.zelset")" = "theirs, saved during the rename" ] || fail "$2: their save was replaced"
  [ "$(ls -A "$work/race")" = r.zelset ] || fail "$2: left $(ls -A "$work/race")"
}
sound_theirs() { printf 'theirs, saved during the rename\n'; }
rm -rf "$work/race"; mkdir "$work/race"; cp old "$work/race/r.zelset"
held_save "$work/old" "a save over the file during the rename"
rm -f "$work/race/r.zelset"
held_save - "a new file made during the rename"

# Another program's save found by the exchange cannot be exchanged back
# (the second renameat2 refused): the new text stays in the file, and theirs
# is kept and told under the save's own name, never removed, and named later
# for what it is: another program's save, not an interrupted save's backup.
rm -rf "$work/back"; mkdir "$work/back"
printf 'theirs, saved just before\n' >"$work/back/theirs"
displaced_save() {
  strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:error=EACCES:when=2 \
    "$save" "$work/back/b.zelset" "$work/new" "$spare" "$work/old"
}
cp "$work/back/theirs" "$work/back/b.zelset"
said=$(displaced_save)
kept=${said#"saved, theirs kept: "}
case $kept in "$work/back/.b.zelset."*".zelvane-backup~") ;; *) fail "theirs not put back: $said" ;; esac
cmp -s "$work/back/b.zelset" new || fail "theirs not put back: the new text is not in the file"
cmp -s "$kept" "$work/back/theirs" || fail "theirs not put back: their text is not kept"
"$check" "$work/back/b.zelset" | grep -qF "a save set another program's save aside in $(basename "$kept") [interrupted-save]" ||
  fail "theirs not put back: not named as another program's save: $("$check" "$work/back/b.zelset")"
cp "$work/back/theirs" "$work/back/b.zelset"
said=$(displaced_save)
second=${said#"saved, theirs kept: "}
[ "$second" != "$kept" ] && cmp -s "$second" "$work/back/theirs" || fail "theirs not put back again: $said"
cmp -s "$kept" "$work/back/theirs" || fail "the earlier text kept was touched"
[ "$(ls -A "$work/back" | wc -l)" = 4 ] || fail "theirs not put back: left $(ls -A "$work/back")"
# A third program removes the name while the exchange back is held: the
# new text is in no file, so the save fails; theirs is kept all the same.
rm -f "$work/back/"*zelvane-backup~ "$work/back/".b.zelset.*
cp "$work/back/theirs" "$work/back/b.zelset"
strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:error=EACCES:delay_enter=1500000:when=2 \
  "$save" "$work/back/b.zelset" "$work/new" "$spare" "$work/old" >"$work/said" &
held=$!
tries=0
until cmp -s "$work/back/b.zelset" new; do
  tries=$((tries + 1)); [ $tries -lt 200 ] || fail "the removed name: the exchange did not come"; sleep 0.01
done
rm "$work/back/b.zelset"
wait $held && fail "the removed name: the save says it went through"
said=$(cat "$work/said")
kept=${said#"failed: the file was replaced by something else while it was saved; what another program saved there is kept in "}
case $kept in "$work/back/.b.zelset."*".zelvane-backup~") ;; *) fail "the removed name: $said" ;; esac
cmp -s "$kept" "$work/back/theirs" || fail "the removed name: their text is not kept"

# A third program saves in the moment of the exchange back (held by
# strace): by a rename over the name, its save is what the file holds and
# the one it displaced is kept; by a write into the file in place (the new
# file, for that moment), the file holding its bytes is kept. Either way the
# save says where, and the checker names it; a kill in that moment leaves
# another program's save, named.
third_dir=$work/third
third_reset() {
  rm -rf "$third_dir"; mkdir "$third_dir"
  printf 'theirs, saved just before\n' >"$third_dir/t.zelset"
}
third_reset
strace -f -qq -o "$traces/trace" -e trace=renameat2 "$save" "$third_dir/t.zelset" "$work/new" "$spare" "$work/old" >/dev/null
back_at=$(grep -n RENAME_EXCHANGE "$traces/trace" | sed -n 2p | cut -d: -f1)
[ -n "$back_at" ] || fail "the save found another program's save and did not exchange back"
named_theirs() { # what, path, text
  cmp -s "$2" <(printf '%s\n' "$3") || fail "$1: $2 does not hold '$3'"
  "$check" "$third_dir/t.zelset" | grep -qF "a save set another program's save aside in $(basename "$2") [interrupted-save]" ||
    fail "$1: $(basename "$2") is not named: $("$check" "$third_dir/t.zelset")"
}
third_save() { # what, how the third program saves, what the file then holds, what is kept
  third_reset
  strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:delay_enter=1500000:when="$back_at" \
    "$save" "$third_dir/t.zelset" "$work/new" "$spare" "$work/old" >"$work/said" &
  held=$!
  tries=0
  until cmp -s "$third_dir/t.zelset" new; do
    tries=$((tries + 1)); [ $tries -lt 200 ] || { fail "$1: the exchange did not come"; break; }; sleep 0.01
  done
  eval "$2"
  wait $held && fail "$1: the save says it went through"
  local said kept
  said=$(cat "$work/said")
  kept=${said#"failed: the file has changed on disk since it was read; what another program saved there is kept in "}
  [ "$kept" != "$said" ] && [ -e "$kept" ] || fail "$1: $said"
  cmp -s "$third_dir/t.zelset" <(printf '%s\n' "$3") || fail "$1: the file holds $(cat "$third_dir/t.zelset")"
  named_theirs "$1" "$kept" "$4"
  [ "$(ls -A "$third_dir" | wc -l)" = 2 ] || fail "$1: left $(ls -A "$third_dir")"
}
third_save "a third program's rename" \
  "printf 'the third save\n' >$third_dir/.x && mv $third_dir/.x $third_dir/t.zelset" \
  "the third save" "theirs, saved just before"
third_save "a third program's write in place" \
  "printf 'written in place\n' >$third_dir/t.zelset" \
  "theirs, saved just before" "written in place"
third_reset
(strace -f -qq -o /dev/null -e trace=renameat2 -e inject=renameat2:signal=SIGKILL:when="$back_at" \
  "$save" "$third_dir/t.zelset" "$work/new" "$spare" "$work/old" || true) >/dev/null 2>&1
cmp -s "$third_dir/t.zelset" new || fail "killed at the exchange back: the file does not hold the new text"
named_theirs "killed at the exchange back" "$(ls -d "$third_dir"/.t.zelset.*)" "theirs, saved just before"

# Where the exchange is refused, a third program's save made between the
# comparison and the move aside (held by strace) is what the file holds
# afterwards, by a rename over the name or a write into the file; the save
# says the file changed, and nothing of it is left.
refused_save() { # what, how the third program saves
  third_reset
  printf 'read here\n' >"$third_dir/t.zelset"
  strace -f -qq -o /dev/null -e trace=renameat,renameat2 -e inject=renameat2:error=EINVAL \
    -e inject=renameat:delay_enter=1500000:when=1 \
    "$save" "$third_dir/t.zelset" "$work/new" "$spare" <(printf 'read here\n') >"$work/said" &
  held=$!
  until_new_file "$third_dir" t.zelset "$1"
  # Time for the save to go from its new file to the rename strace holds.
  sleep 0.5
  eval "$2"
  wait $held && fail "$1: the save says it went through: $(cat "$work/said")"
  grep -q "^failed: the file has changed on disk since it was read$" "$work/said" || fail "$1: $(cat "$work/said")"
  [ "$(cat "$third_dir/t.zelset")" = "the third save" ] || fail "$1: the file holds $(cat "$third_dir/t.zelset")"
  [ "$(ls -A "$third_dir")" = t.zelset ] || fail "$1: left $(ls -A "$third_dir")"
}
refused_save "the exchange refused, a third program's rename" \
  "printf 'the third save\n' >$third_dir/.x && mv $third_dir/.x $third_dir/t.zelset"
refused_save "the exchange refused, a third program's write in place" \
  "printf 'the third save\n' >$third_dir/t.zelset"

# In place, the backup cannot be removed after a save that went through: the
# save says which file is left, and the checker names it.
rm -rf "$work/left"; mkdir "$work/left"; cp old "$work/left/l.zelset"
ln "$work/left/l.zelset" "$work/left/other"
# The save's one unlinkat is the backup's removal.
said=$(strace -f -qq -o /dev/null -e trace=unlinkat -e inject=unlinkat:error=EPERM:when=1 \
  "$save" "$work/left/l.zelset" "$work/new" "$spare")
[ "$said" = "saved, backup left: $work/left/l.zelset.zelvane-backup~" ] ||
  fail "a backup that cannot be removed: $said"
cmp -s "$work/left/l.zelset" new || fail "a backup that cannot be removed: the new text is not there"
"$check" "$work/left/l.zelset" | grep -q "zelvane-backup~" || fail "the checker does not name the backup left"

finish "saves cut short leave the old text or the new whole"
