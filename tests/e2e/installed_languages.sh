#!/usr/bin/env bash
# The catalogues are found beside the program wherever it stands: installed
# under a prefix other than the configured one, started through a link to
# it, and run from the build tree, zelset-check and zelvane speak German
# without ZELVANE_LOCALEDIR. Usage: installed_languages.sh BUILD_DIR
# CONFIGURED_LOCALEDIR
set -u
build=$(realpath "$1")
configured=$2
source "$(dirname "$0")/x_helpers.sh"
# A catalogue already where the build was configured to install, or in the
# system's folder, would speak German whatever this test shows.
for folder in "$configured" /usr/share/locale; do
  if [ -e "$folder/de/LC_MESSAGES/zelvane.mo" ]; then
    echo "SKIP: a German catalogue is installed in $folder, which would hide what is tested"
    exit 77
  fi
done
new_folder work
write_sample "$work/broken.zelset" MASK=

german() { # program, arguments...: what it says in German, from nowhere near its catalogues
  (cd "$work" && env -u ZELVANE_LOCALEDIR -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$@" 2>&1)
}
expect_german() { # where, output
  grep -qF "Fehlt: " <<<"$2" || fail "$1: zelset-check does not speak German:
$2"
}

prefix=$work/elsewhere
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { fail "cmake --install failed: $(tail -5 "$work/install.log")"; finish ""; }
[ -e "$prefix/share/locale/de/LC_MESSAGES/zelvane.mo" ] || fail "no German catalogue installed under the prefix"
expect_german "installed under $prefix" "$(german "$prefix/bin/zelset-check" broken.zelset)"
mkdir "$work/links"
ln -s "$prefix/bin/zelset-check" "$work/links/zelset-check"
expect_german "through a link" "$(german "$work/links/zelset-check" broken.zelset)"
expect_german "from the build tree" "$(german "$build/zelset-check" broken.zelset)"
for zelvane in "$prefix/bin/zelvane" "$build/zelvane"; do
  out=$(german "$zelvane" --help)
  grep -qF "Aufruf: zelvane" <<<"$out" || fail "$zelvane --help is not in German:
$out"
done
finish "installed anywhere, through a link, or in the build tree, the programs find their catalogues"
