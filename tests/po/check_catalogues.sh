#!/usr/bin/env bash
# The template holds exactly the texts the sources and the data files mark,
# and every catalogue of po/LINGUAS translates each of them: checked by
# msgfmt, none fuzzy, none untranslated, none left over from an older
# template. The data files the build translated carry each language exactly
# where their rules in po/its say, whatever rules the machine has besides.
# Usage: check_catalogues.sh SOURCE_DIR BUILD_DIR
set -u
top=$(realpath "$1")
build=$(realpath "$2")
# shellcheck source=../support/sample.sh
source "$top/tests/support/sample.sh"
cd "$top" || exit 1

bash scripts/update-po --check || fail "the template is stale"
languages=0
while read -r language; do
  [ -n "$language" ] || continue
  languages=$((languages + 1))
  po=po/$language.po
  [ -f "$po" ] || { fail "$language is in po/LINGUAS but $po is missing"; continue; }
  statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) ||
    fail "$po: msgfmt --check: $statistics"
  grep -Eq 'fuzzy|untranslated' <<<"$statistics" && fail "$po: $statistics"
  LC_ALL=C msgcmp "$po" po/zelvane.pot >/dev/null 2>&1 ||
    fail "$po does not translate every text of the template: $(LC_ALL=C msgcmp "$po" po/zelvane.pot 2>&1 | head -3)"
  left=$(LC_ALL=C msgattrib --only-obsolete --no-wrap "$po" | grep -c '^#~ msgid')
  [ "$left" -eq 0 ] || fail "$po keeps $left texts the template no longer has"
done <po/LINGUAS
[ "$languages" -gt 0 ] || fail "po/LINGUAS names no language"

# What each built data file has a translation of, one element a language.
translated() { # file
  sed -n 's/^ *<\([a-z_]*\) xml:lang="\([^"]*\)".*/\1/p' "$1" | sort | uniq -c | sed 's/^ *//'
}
metainfo=$build/data/org.zelvane.Zelvane.metainfo.xml
expected=$(printf '%s p\n%s summary\n' $((2 * languages)) "$languages")
[ "$(translated "$metainfo")" = "$expected" ] ||
  fail "$metainfo translates other than the summary and the description's two paragraphs: $(translated "$metainfo" | tr '\n' ' ')"
mime=$build/data/zelvane-mime.xml
[ "$(translated "$mime")" = "$languages comment" ] ||
  fail "$mime translates other than the comment: $(translated "$mime" | tr '\n' ' ')"
finish "the template is up to date, $languages catalogues are complete and the data files translated as their rules say"
