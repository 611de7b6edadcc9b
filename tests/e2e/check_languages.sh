#!/usr/bin/env bash
# zelset-check in the user's language: its problems and --help in German and
# Japanese, while --json, the exit codes, the severities and the kinds stay
# what programs read, byte for byte the English ones. The catalogues are the
# build tree's (ZELVANE_LOCALEDIR), or the installed ones; the locales need
# not be installed.
# Usage: check_languages.sh ZELSET_CHECK
set -u
check=$(realpath "$1")
source "$(dirname "$0")/x_helpers.sh"
new_folder work
cd "$work" || exit 1
write_sample sound.zelset
write_sample broken.zelset DEWAR=Mos1 MASK=
printf 'EXPTIME 1200\n' >>broken.zelset

in_language() { # LANG, arguments...: sets status and out
  local language=$1
  shift
  out=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$language" "$check" "$@" 2>&1)
  status=$?
}

in_language C --json sound.zelset broken.zelset
english_json=$out english_status=$status
in_language C broken.zelset
english_text=$out

# A row: the language, then words its text and its --help must show; the
# values in the language's own quotation marks.
while IFS='|' read -r language problem missing help; do
  in_language "$language" broken.zelset
  [ "$status" -eq 1 ] || fail "$language: status $status, not 1"
  [ "$out" != "$english_text" ] || fail "$language: the problems are still in English"
  grep -qF "$problem" <<<"$out" || fail "$language: no '$problem' in
$out"
  grep -qF "$missing" <<<"$out" || fail "$language: no '$missing' in
$out"
  # What editors and scripts match stays: file:line: severity: ... [kind]
  [ "$(sed 's/: .*\[/ [/' <<<"$out")" = "$(sed 's/: .*\[/ [/' <<<"$english_text")" ] ||
    fail "$language: the lines' frame differs from English:
$out"
  in_language "$language" --json sound.zelset broken.zelset
  [ "$status" -eq "$english_status" ] || fail "$language --json: status $status"
  [ "$out" = "$english_json" ] || fail "$language --json differs from English:
$out"
  in_language "$language" --help
  [ "$status" -eq 0 ] || fail "$language --help: status $status"
  grep -qF -- "$help" <<<"$out" || fail "$language --help: no '$help' in
$out"
  grep -qF -- "--json" <<<"$out" || fail "$language --help: the option --json is not named"
done <<'TABLE'
de_DE.UTF-8|DEWAR „Mos1“ wird als „Mos3“ gespeichert|Fehlt: Maske|Aufruf: zelset-check
ja_JP.UTF-8|「Mos1」は「Mos3」として保存されます|未入力：マスク|使い方：zelset-check
TABLE

# A language without a catalogue, and LANGUAGE before LANG, as gettext has it.
in_language pt_BR.UTF-8 broken.zelset
[ "$out" = "$english_text" ] || fail "a language without a catalogue is not English"
out=$(env -u LC_ALL -u LC_MESSAGES LANGUAGE=pt:fr LANG=de_DE.UTF-8 "$check" broken.zelset 2>&1)
grep -qF "Valeurs manquantes" <<<"$out" || fail "LANGUAGE=pt:fr did not give French:
$out"

finish "zelset-check speaks the user's language, and --json stays English"
