#!/usr/bin/env bash
# zelset-check --compare A B: the set-ups compared, not the bytes; a line per
# input that differs, then the lines the form cannot hold; exit 0, 1 and 2
# as cmp and diff have them; --json as jq reads it, the same in every
# language; and the text in German. The catalogues are the build tree's
# (ZELVANE_LOCALEDIR), or the installed ones. Usage: check_compare.sh ZELSET_CHECK
# shellcheck disable=SC1111 # the quotation marks are the program's own
set -u
check=$(realpath "$1")
# shellcheck source=x_helpers.sh
source "$(dirname "$0")/x_helpers.sh"
new_folder work
command -v jq >/dev/null || { echo "SKIP: jq is not installed, and the JSON is read with it"; exit 77; }

# English, but where a test asks for German.
export LANG=C
unset LANGUAGE LC_ALL LC_MESSAGES
# shellcheck source=checker_runs.sh
source "$(dirname "$0")/checker_runs.sh"
json_holds() { # what, jq condition: the output is one object, and it holds
  jq -e -s "length == 1 and (.[0] | $2)" "$work/out" >/dev/null || fail "$1: the JSON is not as expected:
$out"
}

cd "$work" || exit 1
write_sample a.zelset
# The same set-up: lines reversed, spaced otherwise, blank lines between.
tac a.zelset | sed 's/ \{2,\}/ \t /; s/$/  /; a\
' >spaced.zelset
write_sample b.zelset MASK=othermask GR_ANGLE=30
{ write_sample - DEWAR=Mos1; printf '# observing run 2014A, second night\nEXPTIME 1200\n'; } >unheld.zelset
# The two lines added after the example's own.
added=$(line_after_sample)
[ "$added" -gt 1 ] || fail "the example has no lines"
grep -v '^MASK ' a.zelset >nomask.zelset
printf 'a shopping list\n' >list.txt
mkdir folder.zelset

# The same set-up in other spacing and order: nothing printed, 0.
run --compare a.zelset spaced.zelset
expect "spacing only" 0 "" ""
run --compare --json a.zelset spaced.zelset
[ "$status" -eq 0 ] || fail "spacing only, --json: status $status"
json_holds "spacing only" '. == {"a": "a.zelset", "b": "spaced.zelset", "same": true, "differences": [],
                                 "unheld": {"a": [], "b": []}}'

# Two inputs: a line each, the form's names, both values.
run --compare a.zelset b.zelset
expect "two inputs" 1 "Mask: “testmask” in a.zelset, “othermask” in b.zelset
Grating Angle: “12.5” in a.zelset, “30” in b.zelset" ""
run --compare --json a.zelset b.zelset
[ "$status" -eq 1 ] || fail "two inputs, --json: status $status"
json_holds "two inputs" '.a == "a.zelset" and .b == "b.zelset" and .same == false and
  .differences == [{"keyword": "MASK", "input": "Mask", "a": "testmask", "b": "othermask"},
                   {"keyword": "GR_ANGLE", "input": "Grating Angle", "a": "12.5", "b": "30"}] and
  .unheld == {"a": [], "b": []}'

# Lines the form cannot hold, in Open's words, after the inputs; the same
# set-up otherwise, so they alone make the files differ.
run --compare unheld.zelset a.zelset
expect "lines the form cannot hold" 1 "Lines in unheld.zelset that the form cannot hold:
  line 7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date)
  lines $added–$((added + 1)): '# observing run 2014A, second night' to 'EXPTIME 1200' are not zelset settings; they will not be saved" ""
run --compare --json unheld.zelset a.zelset
[ "$status" -eq 1 ] || fail "lines the form cannot hold, --json: status $status"
json_holds "lines the form cannot hold" '.same == false and .differences == [] and .unheld.b == [] and
  (.unheld.a | map([.line, .last_line, .keyword, .kind]) ==
     [[7, 7, "DEWAR", "detector"], ['"$added, $((added + 1))"', null, "not-a-setting"]])'
# The same such lines on both sides are no difference.
{ printf 'EXPTIME   1200\n# observing run 2014A, second night\n'; tac unheld.zelset | grep -v '^[#E]'; } >unheld2.zelset
run --compare unheld.zelset unheld2.zelset
expect "the same lines the form cannot hold" 0 "" ""

# A side that lacks a keyword: said so in the text, null in the JSON.
run --compare nomask.zelset b.zelset
expect "a keyword lacking" 1 "Mask: no MASK line in nomask.zelset, “othermask” in b.zelset
Grating Angle: “12.5” in nomask.zelset, “30” in b.zelset" ""
run --compare --json nomask.zelset b.zelset
json_holds "a keyword lacking" '.differences[0] == {"keyword": "MASK", "input": "Mask", "a": null, "b": "othermask"}'

# Standard input, as the checker names it.
env LANG=C "$check" --compare - b.zelset <a.zelset >"$work/out" 2>&1
status=$? out=$(cat "$work/out")
[ "$status" -eq 1 ] && [ "$(head -n 1 <<<"$out")" = "Mask: “testmask” in (standard input), “othermask” in b.zelset" ] ||
  fail "standard input: status $status, printed '$out'"

# A file that is no set-up: 2, and the message names it, in text as in JSON.
for json in "" --json; do
  run --compare $json a.zelset missing.zelset
  expect "a missing file $json" 2 "" "zelset-check: missing.zelset: cannot be read: no such file"
  run --compare $json folder.zelset list.txt
  expect "a folder and a text $json" 2 "" "zelset-check: folder.zelset: cannot be read: a folder
zelset-check: list.txt: not a zelset file: none of its lines is a setting"
done

# Usage errors, as the checker's others.
run --compare a.zelset
expect "one file" 2 "" "zelset-check: --compare takes two files (see zelset-check --help)"
run --compare a.zelset b.zelset spaced.zelset
expect "three files" 2 "" "zelset-check: --compare takes two files (see zelset-check --help)"
run --compare --quiet a.zelset b.zelset
expect "--quiet" 2 "" "zelset-check: --quiet cannot be used with --compare (see zelset-check --help)"
run --compare - -
expect "standard input twice" 2 "" "zelset-check: standard input can be read only once (see zelset-check --help)"
run --help
[[ $out == "Usage: zelset-check [OPTION]... FILE..."$'\n'"  or:  zelset-check --compare [--json] FILE1 FILE2"$'\n'* &&
   $out == *"--compare reads two files"* ]] || fail "--help printed '$out'"
"$check" --compare a.zelset b.zelset >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 2 ] && grep -q "^zelset-check: cannot write the output: " "$work/err" ||
  fail "to a full disk: status $status, said '$(cat "$work/err")'"

# A name that would break the line is printed as the checker prints it.
cp b.zelset "$(printf 'new\nline.zelset')"
run --compare a.zelset "$(printf 'new\nline.zelset')"
[ "$(head -n 1 <<<"$out")" = 'Mask: “testmask” in a.zelset, “othermask” in new\nline.zelset' ] ||
  fail "an odd name printed '$out'"

# In German: the names, the words and the file's words translated; the
# JSON byte for byte the English one.
in_german() {
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$check" "$@" 2>&1
}
german=$(in_german --compare nomask.zelset unheld.zelset)
status=$?
[ "$status" -eq 1 ] || fail "in German: status $status"
for words in "Maske: " "keine MASK-Zeile in nomask.zelset" "testmask" \
  "Zeilen in unheld.zelset, die das Formular nicht aufnehmen kann:" \
  "Zeile 7: DEWAR „Mos1“ wird als „Mos3“ gespeichert"; do
  grep -qF -- "$words" <<<"$german" || fail "in German: no '$words' in
$german"
done
grep -qF "Mask:" <<<"$german" && fail "in German, still English:
$german"
run --compare --json nomask.zelset unheld.zelset
[ "$(in_german --compare --json nomask.zelset unheld.zelset)" = "$out" ] ||
  fail "--json in German differs from English"
grep -qF -- "--compare" <<<"$(in_german --help)" || fail "German --help does not name --compare"

finish "zelset-check --compare compares set-ups, in text, JSON and German"
