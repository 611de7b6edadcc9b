#!/usr/bin/env bash
# The Debian package agrees with the tree: its changelog's newest version is
# the build's, and its Build-Depends are scripts/build-needs less what
# Debian takes as given, the tests' marked <!nocheck>. Skipped where there
# is no debian/ (a release tarball leaves it out).
# Usage: package_agrees.sh VERSION
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
version=$1
if [ ! -f "$top/debian/control" ]; then
  echo "skipped: no debian/ here (a release tarball holds none)"
  exit 77
fi
# shellcheck source=../support/sample.sh
source "$top/tests/support/sample.sh"

changelog=$(sed -n '1s/^zelvane (\([^)-]*\)\(-[^)]*\)\{0,1\}).*/\1/p' "$top/debian/changelog")
[ "$changelog" = "$version" ] || fail "the package's changelog says '$changelog', the build $version"

# "name" or "name tests", one a line, sorted.
depends=$(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://; /^[^ ]/!p}' "$top/debian/control" |
  tr ',' '\n' | sed 's/([^)]*)//g; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v -e '^$' -e '^debhelper' |
  sed 's/^\([^ ]*\) *<!nocheck>$/\1 tests/' | sort)
needs=$(sed 's/#.*//' "$top/scripts/build-needs" | awk 'NF && $2 != "given" { print $1 ($2 ? " " $2 : "") }' | sort)
[ "$depends" = "$needs" ] ||
  fail "debian/control's Build-Depends and scripts/build-needs differ:$(printf '\n%s' "$(diff <(echo "$needs") <(echo "$depends") | grep '^[<>]')")"
finish "the package's changelog and Build-Depends agree with the tree"
