#!/usr/bin/env bash
# zelset-check's lines as Vim's quickfix (default errorformat) and Emacs's
# compilation mode read them: every problem an entry at its file and line,
# with its severity, whatever the file's name; no "ok" line an entry. The
# same problems come out of --json through jq.
# Usage: check_in_editors.sh ZELSET_CHECK
set -u
check=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_helpers.sh
source "$(dirname "$0")/x_helpers.sh"
new_folder work
for tool in vim emacs jq; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

good() {
  write_sample -
}
cd "$work" || exit 1
# name | the sed script that makes it from the good file
long=$(head -c 70000 /dev/zero | tr '\0' m)
table=(
  "a b:c.zelset|s/Mos3/Mos1/"
  'back\slash.zelset|s/testmask//'
  "$(printf 'tab\there.zelset')|s/^GR_ORDER .*/GR_ORDER              1O/"
  "$(printf 'caf\xe9.zelset')|\$a# comment\nEXPTIME 1200"
  "ok.zelset|"
  "mode.zelset|s/SPEC/SPECTRO/"
  "grating.zelset|s/ORVEX_600A/TALM_low/"
  "twice.zelset|\$aMASK                  other"
  "date.zelset|s,3/2014,03/2014,"
  "latin.zelset|s/testmask/d\xe9ep/"
  "crlf.zelset|s/\$/\r/"
  "long.zelset|s/testmask/$long/"
)
names=()
for row in "${table[@]}"; do
  name=${row%%|*}
  good | sed -e "${row#*|}" >"$name"
  names+=("$name")
done
printf '%s' "$(good)" >no-lf.zelset
names+=(no-lf.zelset missing.zelset)

"$check" "${names[@]}" >out.txt
"$check" --json "${names[@]}" >out.json
# What each tool should find, from the JSON: "1 LINE SEVERITY FILE" for each
# problem, "0" for each ok file and for a file that cannot be read (it has no
# line to go to), in the order of the lines.
expected=()
mapfile -t objects < <(jq -r '[.ok, ([.problems[] | "\(if .kind == "unreadable" then "-" else .line // 1 end) \(.severity)"] | join(","))] | @tsv' out.json) ||
  fail "jq could not read --json"
[ ${#objects[@]} -eq ${#names[@]} ] || fail "--json gave ${#objects[@]} objects for ${#names[@]} files"
for i in "${!names[@]}"; do
  IFS=$'\t' read -r ok problems <<<"${objects[$i]}"
  if [ "$ok" = true ]; then
    expected+=("0")
    continue
  fi
  IFS=, read -r -a each <<<"$problems"
  for problem in "${each[@]}"; do
    if [ "${problem% *}" = - ]; then
      expected+=("0")
    else
      expected+=("1 ${problem% *} ${problem#* } ${names[$i]}")
    fi
  done
done
[ "$(wc -l <out.txt)" -eq ${#expected[@]} ] ||
  fail "the text gives $(wc -l <out.txt) lines, the JSON ${#expected[@]} problems and oks"

vim -u NONE -N -es -S "$here/editors/quickfix.vim" </dev/null >/dev/null 2>&1
emacs --batch -Q -l "$here/editors/compilation.el" >/dev/null 2>&1
mapfile -t vim_found <vim.txt
mapfile -t emacs_found <emacs.txt
declare -A emacs_type=([error]=2 [warning]=1 [note]=0)
for i in "${!expected[@]}"; do
  want=${expected[$i]}
  if [ "$want" = 0 ]; then
    vim_want="0 0 " emacs_want="0"
  else
    read -r _ line severity _ <<<"$want"
    name=${want#1 * * }
    vim_want="1 $line $name" emacs_want="1 $line ${emacs_type[$severity]} $name"
  fi
  [ "${vim_found[$i]-}" = "$vim_want" ] ||
    fail "Vim read line $((i + 1)) '$(sed -n "$((i + 1))p" out.txt)' as '${vim_found[$i]-}', not '$vim_want'"
  [ "${emacs_found[$i]-}" = "$emacs_want" ] ||
    fail "Emacs read line $((i + 1)) '$(sed -n "$((i + 1))p" out.txt)' as '${emacs_found[$i]-}', not '$emacs_want'"
done

finish "Vim, Emacs and jq read zelset-check's ${#expected[@]} lines"
