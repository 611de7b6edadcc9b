#!/usr/bin/env bash
# What building needs is named once, in scripts/build-needs: the README's
# line of packages to install is the program's part of it, and no package is
# named twice. (The Debian package's Build-Depends: package_agrees.sh.)
# Usage: build_needs.sh
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/sample.sh
source "$top/tests/support/sample.sh"
# shellcheck source=../../scripts/common.sh
source "$top/scripts/common.sh"

twice=$(build_needs | sort | uniq -d)
[ -z "$twice" ] || fail "scripts/build-needs names $twice twice"
readme=$(sed -n 's/^sudo apt-get install \([^.].*\)$/\1/p' "$top/README.md")
[ -n "$readme" ] || fail "the README names no packages to install"
[ "$readme" = "$(build_needs program | tr '\n' ' ' | sed 's/ $//')" ] ||
  fail "the README installs '$readme', scripts/build-needs names '$(build_needs program | tr '\n' ' ')'"
for package in "${build_packages[@]}"; do
  [[ " ${program_packages[*]} " == *" $package "* ]] || [[ " ${test_packages[*]} " != *" $package "* ]] ||
    fail "$package is both a build need and a test's"
done
finish "the README installs what scripts/build-needs names for the program, each package once"
