#!/usr/bin/env bash
# One version everywhere: what both programs print, the newest release of the
# metainfo and of the news (the package's changelog: package_agrees.sh);
# the manual pages dated by that release.
# Usage: versions_agree.sh VERSION ZELVANE ZELSET_CHECK
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
version=$1
# shellcheck source=../support/sample.sh
source "$top/tests/support/sample.sh"
agree() { # what, found
  [ "$2" = "$version" ] || fail "$1 says '$2', the build $version"
}
agree "zelvane --version" "$(env -u DISPLAY "$2" --version | sed -n '1s/^zelvane //p')"
agree "zelset-check --version" "$("$3" --version | sed -n '1s/^zelset-check (zelvane) //p')"
agree "the metainfo" "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$top/data/org.zelvane.Zelvane.metainfo.xml" | head -n 1)"
agree "the news" "$(sed -n 's/^\([0-9][0-9.]*\) (.*/\1/p' "$top/NEWS" | head -n 1)"
# The manual pages the build made are dated by that release.
released=$(sed -n 's/.*<release version="[^"]*" date="\([0-9-]*\)".*/\1/p' \
  "$top/data/org.zelvane.Zelvane.metainfo.xml" | head -n 1)
month=$(LC_ALL=C date -u -d "$released" '+%B %Y')
# The build tree's pages, or those installed beside the program.
programs=$(dirname "$2")
page_text() { # page
  if [ -f "$programs/documents/$1.1" ]; then
    cat "$programs/documents/$1.1"
  else
    zcat "$(dirname "$programs")/share/man/man1/$1.1.gz"
  fi
}
for page in zelvane zelset-check; do
  dated=$(page_text "$page" | sed -n '1s/^\.TH [^ ]* 1 "\([^"]*\)".*/\1/p')
  [ "$dated" = "$month" ] || fail "the manual page of $page is dated '$dated', the release $released"
done
finish "every place says $version, and the manual pages are dated $month"
