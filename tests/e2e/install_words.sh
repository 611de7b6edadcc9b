#!/usr/bin/env bash
# What the scripts say when they cannot install what is missing, as a user
# who is not root: sudo missing, refusing the user, taking none of three
# passwords, getting none, or having no terminal to ask on; each time the
# packages to hand to an administrator follow, each named once. The
# system's own commands stand in a folder of the test's own, with sudo, id
# and dpkg-query played by small scripts. Usage: install_words.sh
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=x_helpers.sh
source "$top/tests/e2e/x_helpers.sh"
new_folder work
bin=$work/bin
mkdir "$bin"
for tool in bash dirname sed grep tee mktemp sleep rm sort cat; do ln -s "$(command -v $tool)" "$bin/$tool"; done
printf '#!/bin/sh\n[ "$1" = -un ] && echo observer || echo 1000\n' >"$bin/id"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
chmod +x "$bin/id" "$bin/dpkg-query"

# What need_packages says with sudo (if a reply is given) answering -v so.
said() { # sudo's reply to -v, or nothing for no sudo
  rm -f "$bin/sudo"
  if [ $# -gt 0 ]; then
    printf '#!/bin/sh\n[ "$1" = -v ] && echo "%s" >&2\nexit 1\n' "$1" >"$bin/sudo"
    chmod +x "$bin/sudo"
  fi
  PATH=$bin TMPDIR=$work bash -c "source '$top/scripts/common.sh'; need_packages libfoo-dev cmake libfoo-dev" 2>&1 </dev/null
}
expect() { # what, reply..., then the line expected after --
  local what=$1 out
  shift
  local replies=() line
  while [ "$1" != -- ]; do replies+=("$1"); shift; done
  line=$2
  out=$(said "${replies[@]}")
  grep -qxF "$line" <<<"$out" || fail "$what: no '$line' in: $out"
  grep -qxF "to be installed by root: apt-get install --no-install-recommends cmake libfoo-dev" <<<"$out" ||
    fail "$what: the packages to install are not named, once each, in: $out"
}
expect "no sudo" -- "cannot install: sudo is not installed (run this as root, or install sudo)"
expect "not in sudoers" "observer is not in the sudoers file." -- "cannot install: observer may not use sudo"
expect "three wrong passwords" "sudo: 3 incorrect password attempts" -- \
  "cannot install: sudo did not take the password given"
expect "no password" "sudo: no password was provided" -- "cannot install: no password was given to sudo"
expect "no terminal" "sudo: a terminal is required to read the password; either use the -S option" -- \
  "cannot install: sudo needs a password and there is no terminal to ask for it on"
[ -z "$(ls -A "$work" | grep -v '^bin$')" ] || fail "left in TMPDIR: $(ls -A "$work")"
finish "each way sudo cannot install is told apart, with the packages to hand on"
