#!/usr/bin/env bash
# Clones the repository afresh and follows the README's quick start: runs
# scripts/run under a private X server, waits for the window and checks that
# the program running is the one built in that clone; then the same after a
# scripts/test in that clone, and with a FILE passed on.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/common.sh"
source "$top/tests/e2e/x_helpers.sh"
new_folder work
ensure_display
git clone -q "$top" "$work/clone"
clone=$work/clone

# scripts/run, FILE...: waits for its window and checks whose program it is.
run_and_check() {
  "$clone/scripts/run" "$@" >"$work/run.log" 2>&1 &
  pid=$!
  started $pid
  # The build comes first; scripts/run then becomes the program.
  local _
  for _ in $(seq 1800); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$clone/build-run/zelvane" ] && break
    kill -0 $pid 2>/dev/null || { cat "$work/run.log"; echo "scripts/run ended without starting zelvane"; exit 1; }
    sleep 0.5
  done
  [ "$(readlink "/proc/$pid/exe")" = "$clone/build-run/zelvane" ] ||
    { echo "scripts/run started $(readlink "/proc/$pid/exe"), not $clone/build-run/zelvane"; exit 1; }
  # Every argument is passed on to the program.
  local given
  given=$(tr '\0' '\n' <"/proc/$pid/cmdline" | tail -n +2)
  [ "$given" = "$(printf '%s\n' "$@")" ] || [ $# -eq 0 -a -z "$given" ] ||
    { echo "zelvane was started with '$given', not '$*'"; exit 1; }
  wait_for '[ -n "$(xdotool search --onlyvisible --pid $pid --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window of scripts/run"
  local window
  window=$(xdotool search --onlyvisible --pid $pid --name '^([*]?.+ - )?zelvane$' | head -n 1)
  press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
  wait $pid || true
  pid=
  echo "scripts/run started the zelvane built in the clone${1:+, with $1}"
}

printf '%s\n' 'INSTRUMENT            ORVEX' 'MASK                  testmask' \
  'DATE                  3/2014' 'DEWOFF                offsets.txt' 'CAMERA                LONG' \
  'MODE                  SPEC' 'DEWAR                 Mos3' 'GRATING               ORVEX_600A' \
  'GR_ORDER              1' 'D_ALIGNROT            0.0' 'GR_ANGLE              12.5' >"$work/night.zelset"
run_and_check
(cd "$clone" && scripts/test >"$work/test.log" 2>&1) || { tail -30 "$work/test.log"; exit 1; }
echo "scripts/test passed in the clone"
run_and_check "$work/night.zelset"
