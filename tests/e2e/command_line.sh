#!/usr/bin/env bash
# Both programs as a shell or a pipeline uses them: arguments, output and exit
# status; the checker without a display; zelvane started with a file named
# relative to the current folder, saving back to it with Ctrl+S.
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$(realpath "$1")
check=$(realpath "$2")
new_folder work
chmod 755 "$work"

# Runs a command without a display; sets status, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect() { # what, expected status, expected stdout ("*" for any), expected stderr ("*" any)
  [ "$status" -eq "$2" ] || fail "$1: status $status, not $2"
  [ "$3" = "*" ] || [ "$out" = "$3" ] || fail "$1: printed '$out', not '$3'"
  [ "$4" = "*" ] || [ "$err" = "$4" ] || fail "$1: said '$err' on stderr, not '$4'"
}

# zelvane reads its arguments before it needs a display.
run "$zelvane" --help
expect "zelvane --help" 0 "*" ""
[[ $out == "Usage: zelvane [OPTION]... [FILE]"$'\n'* && $out == *$'\n'"Report faults to: "*@* ]] ||
  fail "zelvane --help printed '$out'"
run "$zelvane" --version
expect "zelvane --version" 0 "*" ""
[[ $out =~ ^zelvane\ [0-9]+\.[0-9]+\.[0-9]+$'\n'Copyright\ .*NO\ WARRANTY ]] ||
  fail "zelvane --version printed '$out'"
for option in --help --version; do
  env -u DISPLAY "$zelvane" $option >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] && grep -q "^zelvane: cannot write the output: " "$work/err" ||
    fail "zelvane $option to a full disk: status $status, said '$(cat "$work/err")'"
done
run "$zelvane" --bogus
expect "zelvane --bogus" 2 "" "zelvane: unknown long option 'bogus' (see zelvane --help)"
run "$zelvane" one.zelset two.zelset
expect "zelvane with two files" 2 "" "zelvane: unexpected parameter 'two.zelset' (see zelvane --help)"

# The checker, on files of every kind, without a display.
good=$work/night1.zelset
write_sample "$good"
sed 's/testmask/d\xe9ep field/' "$good" >"$work/latin.zelset"
sed 's/^DEWAR .*/DEWAR                 SITE/; /^MASK/d' "$good" >"$work/bad.zelset"
cp "$good" "$work/locked.zelset"
chmod 000 "$work/locked.zelset"
cd "$work" || exit 1

run "$check" night1.zelset
expect "zelset-check on a good file" 0 "night1.zelset: ok" ""
run "$check" night1.zelset latin.zelset bad.zelset missing.zelset .
expect "zelset-check on every kind" 1 "night1.zelset: ok
latin.zelset:2: warning: MASK is not UTF-8; it will be saved as UTF-8 [not-utf8]
bad.zelset:6: warning: DEWAR 'SITE' will be saved as 'Mos3' (from instrument, camera and date) [detector]
bad.zelset:1: error: Missing: Mask [missing]
missing.zelset: error: cannot be read: no such file [unreadable]
.: error: cannot be read: a folder [unreadable]" ""
run "$check" --quiet night1.zelset missing.zelset
expect "zelset-check --quiet" 1 "missing.zelset: error: cannot be read: no such file [unreadable]" ""
run "$check" -q night1.zelset
expect "zelset-check -q on a good file" 0 "" ""
run "$check"
expect "zelset-check without files" 2 "" "zelset-check: no file given (see zelset-check --help)"
run "$check" --bogus night1.zelset
expect "zelset-check --bogus" 2 "" "zelset-check: unknown long option 'bogus' (see zelset-check --help)"
run "$check" --help
expect "zelset-check --help" 0 "*" ""
[[ $out == "Usage: zelset-check [OPTION]... FILE..."$'\n'*"--quiet"* &&
   $out == *$'\n'"Report faults to: "*@* ]] || fail "zelset-check --help printed '$out'"
run "$check" --version
[[ $status -eq 0 && $out =~ ^zelset-check\ \(zelvane\)\ [0-9.]+$'\n'Copyright\ .*NO\ WARRANTY ]] ||
  fail "zelset-check --version: $status '$out'"
run "$check" - night1.zelset -
expect "zelset-check - -" 2 "" \
  "zelset-check: standard input can be read only once (see zelset-check --help)"
# Permission bits do not stop root: the unreadable file is read as nobody.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
run "${as_user[@]}" "$check" locked.zelset
expect "zelset-check on a file it may not read" 1 \
  "locked.zelset: error: cannot be read: not readable [unreadable]" ""
if ldd "$check" | grep -q -E 'gtk|wx_gtk'; then fail "zelset-check links a GUI library"; fi

# zelvane FILE, relative to the current folder: the window shows it, and
# Ctrl+S writes it back at once, to the same bytes.
cp "$good" "$work/expected"
inode_before=$(stat -c %i "$good")
launch "$zelvane" night1.zelset
wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
press_until "$window" ctrl+s '[ "$(stat -c %i "$good")" != "$inode_before" ]' "the save"
cmp -s "$good" "$work/expected" || fail "zelvane night1.zelset did not save the same bytes back"
press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
wait $pid || fail "zelvane exited with status $?"

# zelvane FILE with something a Save would change says so before anything
# else; after it, Ctrl+S writes what the message said.
sed 's/^DEWAR .*/DEWAR                 Mos1/' "$work/expected" >changed.zelset
echo 'EXPTIME 1200' >>changed.zelset
launch "$zelvane" changed.zelset
wait_for '[ -n "$(xdotool search --onlyvisible --name "^File Warning$" 2>/dev/null)" ]' "the File Warning"
warning=$(xdotool search --onlyvisible --name '^File Warning$' | head -n 1)
press_until "$warning" Return '[ -z "$(xdotool search --onlyvisible --name "^File Warning$" 2>/dev/null)" ]' \
  "the warning to close"
window=$(xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' | head -n 1)
press_until "$window" ctrl+s 'cmp -s changed.zelset "$work/expected"' "the save of the changes"
press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
wait $pid || fail "zelvane exited with status $?"

# Without a display: one line that says what it needs, and status 1;
# --version still works.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$zelvane" 2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] || fail "zelvane without a display exited with $status"
[ "$said" = "zelvane is a desktop program and needs a display: run it in a graphical session (DISPLAY is not set)." ] ||
  fail "zelvane without a display said: $said"
env -u DISPLAY -u WAYLAND_DISPLAY "$zelvane" --version >/dev/null || fail "--version needs a display"

finish "both programs behave on the command line"
