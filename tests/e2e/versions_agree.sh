#!/usr/bin/env bash
# One version everywhere: what both programs print, the newest release of the
# metainfo and of the news (the package's changelog: package_agrees.sh).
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
finish "every place says $version"
