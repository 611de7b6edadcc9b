#!/usr/bin/env bash
# zelset-check as a pipeline uses it: one problem per line with its line
# number, JSON Lines, standard input, file names of any bytes, and output
# that cannot be written. Usage: check_output.sh ZELSET_CHECK
set -u
check=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_helpers.sh
source "$(dirname "$0")/x_helpers.sh"
new_folder work

# shellcheck source=checker_runs.sh
source "$here/checker_runs.sh"

good() {
  write_sample -
}
cd "$work" || exit 1
good >night1.zelset
good | sed 's/Mos3/Mos1/; s/ORVEX_600A/TALM_low/; s/^GR_ORDER .*/GR_ORDER              1O/' >'a b:c.zelset'
{ good; printf '# observing run 2014A, second night\nEXPTIME 1200\n'; } >"$(printf 'line\nbreak.zelset')"
# The two lines added after the example's own.
added=$(line_after_sample)
[ "$added" -gt 1 ] || fail "the example has no lines"
good | sed 's/testmask/d\xe9ep/' >"$(printf 'caf\xe9.zelset')"

# Every problem on its own line, with its line where it has one.
run night1.zelset 'a b:c.zelset'
expect "problems by line" 1 "night1.zelset: ok
a b:c.zelset:7: warning: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date) [detector]
a b:c.zelset:8: error: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty [not-a-choice]
a b:c.zelset:9: error: GR_ORDER '1O': Grating Order takes a whole number, such as 1 [not-a-number]
a b:c.zelset:1: error: Missing: Grating [missing]" ""

# Names are bytes: opened as given, printed as given but for control characters.
run "$(printf 'line\nbreak.zelset')" "$(printf 'caf\xe9.zelset')"
expect "odd names" 1 "line\\nbreak.zelset:$added: warning: '# observing run 2014A, second night' to 'EXPTIME 1200' are not zelset settings; they will not be saved (lines $added–$((added + 1))) [not-a-setting]
$(printf 'caf\xe9.zelset'):2: warning: MASK is not UTF-8; it will be saved as UTF-8 [not-utf8]" ""

# Standard input, as grep names it.
status=0
out=$("$check" - <'a b:c.zelset' 2>"$work/err" | head -n 1) || true
[ "$out" = "(standard input):7: warning: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date) [detector]" ] ||
  fail "standard input printed '$out'"
good | "$check" - >/dev/null || fail "a good file on standard input is not ok"

# JSON Lines: one valid object a file, the same problems, names kept.
run --json night1.zelset 'a b:c.zelset' "$(printf 'line\nbreak.zelset')" "$(printf 'caf\xe9.zelset')" missing.zelset
[ "$status" -eq 1 ] || fail "--json: status $status"
[ "$(printf '%s\n' "$out" | head -n 2)" = '{"file":"night1.zelset","ok":true,"problems":[]}
{"file":"a b:c.zelset","ok":false,"problems":[{"line":7,"last_line":7,"keyword":"DEWAR","kind":"detector","severity":"warning","message":"DEWAR '"'Mos1'"' will be saved as '"'Mos3'"' (from instrument, camera and date)"},{"line":8,"last_line":8,"keyword":"GRATING","kind":"not-a-choice","severity":"error","message":"GRATING '"'TALM_low'"' is not one of ORVEX'"'"'s gratings; left empty"},{"line":9,"last_line":9,"keyword":"GR_ORDER","kind":"not-a-number","severity":"error","message":"GR_ORDER '"'1O'"': Grating Order takes a whole number, such as 1"},{"line":null,"last_line":null,"keyword":null,"kind":"missing","severity":"error","message":"Missing: Grating"}]}' ] ||
  fail "--json printed
$out"
/usr/bin/python3 - "$work/out" "$added" <<'PY' || fail "--json is not one valid object a file"
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
objects = [json.loads(line) for line in lines]
assert [o["file"] for o in objects] == ["night1.zelset", "a b:c.zelset", "line\nbreak.zelset",
                                        "caf\ufffd.zelset", "missing.zelset"], objects
assert objects[2]["problems"][0]["kind"] == "not-a-setting"
added = int(sys.argv[2])
assert objects[2]["problems"][0]["line"] == added and objects[2]["problems"][0]["last_line"] == added + 1
assert objects[3]["problems"][0]["kind"] == "not-utf8"
assert objects[4]["problems"] == [{"line": None, "last_line": None, "keyword": None,
                                   "kind": "unreadable", "severity": "error",
                                   "message": "cannot be read: no such file"}]
PY
run --json --quiet night1.zelset
expect "--json --quiet" 0 "" ""

# A byte-order mark, as some editors write it, is read past and named by a
# kind of its own; the settings after it are read as ever.
{ printf '\357\273\277'; good; } >marked.zelset
run marked.zelset
expect "a byte-order mark" 1 "marked.zelset:1: warning: begins with a byte-order mark; it will not be saved [byte-order-mark]" ""
run --json marked.zelset
expect "a byte-order mark in JSON" 1 '{"file":"marked.zelset","ok":false,"problems":[{"line":1,"last_line":1,"keyword":null,"kind":"byte-order-mark","severity":"warning","message":"begins with a byte-order mark; it will not be saved"}]}' ""

# Output that cannot be written is an error of its own: status 2, one line.
for args in "night1.zelset" "--json night1.zelset" "--help" "--version"; do
  # shellcheck disable=SC2086
  "$check" $args >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$args to a full disk: status $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^zelset-check: cannot write the output: " "$work/err" ||
    fail "$args to a full disk said '$(cat "$work/err")'"
done
/usr/bin/python3 - "$check" <<'PY' || fail "a closed pipe or a slow non-blocking reader"
import fcntl, os, subprocess, sys, time
check = sys.argv[1]
# A reader that went away ends the checker quietly, as it ends cat.
r, w = os.pipe()
os.close(r)
done = subprocess.run([check, "night1.zelset"], stdout=w, stderr=subprocess.PIPE)
os.close(w)
assert done.returncode == -13, done.returncode
assert done.stderr == b"", done.stderr
# A slow reader on a non-blocking pipe: every line arrives.
r, w = os.pipe()
fcntl.fcntl(w, fcntl.F_SETFL, fcntl.fcntl(w, fcntl.F_GETFL) | os.O_NONBLOCK)
names = ["night1.zelset"] * 6000
child = subprocess.Popen([check] + names, stdout=w)
os.close(w)
received = b""
while True:
    time.sleep(0.001)
    chunk = os.read(r, 4096)
    if not chunk:
        break
    received += chunk
assert child.wait() == 0, child.returncode
assert received.count(b"\n") == len(names), received.count(b"\n")
PY

finish "zelset-check prints for pipelines"
