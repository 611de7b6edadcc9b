#!/usr/bin/env bash
# In a release tarball, which leaves out debian/ and git's history, the
# scripts that package or release say that they need the git tree, and
# nothing else fails on the way. Usage: from_tarball.sh
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=x_helpers.sh
source "$top/tests/e2e/x_helpers.sh"
git -C "$top" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "skipped: the tree is not a git tree, so no tarball can be made of it here"; exit 77; }
new_folder work
# What git archive puts in the tarball, from the tree as it is.
# (stash create prints nothing where nothing is changed.)
tree=$(git -C "$top" stash create 2>/dev/null || true)
git -C "$top" archive --prefix=zelvane/ "${tree:-HEAD}" | tar -x -C "$work"
[ ! -d "$work/zelvane/debian" ] || fail "the tarball holds debian/"
for script in package release reproducible reprotest clean-root-build; do
  out=$(cd "$work/zelvane" && bash "scripts/$script" 2>&1 </dev/null)
  status=$?
  [ "$status" -ne 0 ] || fail "scripts/$script succeeds in a tarball"
  [ "$out" = "scripts/$script builds from zelvane's git tree, with its debian/ folder; a release tarball has neither (clone the repository)" ] ||
    fail "scripts/$script in a tarball says: $out"
done
finish "in a tarball the packaging scripts say they need the git tree"
