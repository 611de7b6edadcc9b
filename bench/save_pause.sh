#!/usr/bin/env bash
# How long the window goes without answering while it saves to a slow disk:
# every fsync held by strace (as a slow NFS server holds it), the window is
# pinged as a window manager pings it, from before Ctrl+S until well after
# the save, and the longest wait for an answer is printed; once for a save
# of the set-up as opened, once for a save after typing into the Mask field
# (the copy of unsaved work writes and syncs too), where the form's places
# are known (ZELVANE_FORM_FACTS names the tests' form_facts). Needs an X
# server. Usage: save_pause.sh ZELVANE ANSWER_GAPS [SECONDS_PER_FSYNC]
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
zelvane=$(realpath "$1")
gaps=$(realpath "$2")
hold=${3:-2}
command -v strace >/dev/null || { echo "save_pause: strace is not installed"; exit 1; }
# The waits and keys of the end-to-end tests; they end what they started.
source "$top/tests/e2e/x_helpers.sh"
new_folder work
file=$work/night.zelset
printf '%-22s%s\n' INSTRUMENT ORVEX MASK testmask DATE 3/2014 DEWOFF offsets.txt CAMERA LONG MODE SPEC \
  DEWAR Mos3 GRATING ORVEX_600A GR_ORDER 1 D_ALIGNROT 0.0 GR_ANGLE 12.5 >"$file"
hold_us=$(awk -v s="$hold" 'BEGIN { printf "%d", s * 1000000 }')

measure() { # what, mask to type first (or nothing)
  local tracer window inode
  launch strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter="$hold_us" "$zelvane" "$file"
  tracer=$pid
  wait_for '[ -n "$(shown "night.zelset - zelvane")" ]' "the window"
  window=$(shown 'night.zelset - zelvane')
  if [ -n "$2" ]; then
    type_mask "$window" "$2"
    wait_for '[ -n "$(shown "[*]night.zelset - zelvane")" ]' "the title to say unsaved"
  fi
  focus "$window"
  sleep 0.5
  inode=$(stat -c %i "$file")
  # Long enough for the save's two fsyncs and the copy's, and the rest.
  "$gaps" "$window" "$(awk -v s="$hold" 'BEGIN { print 4 * s + 3 }')" >"$work/gaps" &
  local pinger=$!
  sleep 0.5
  xdotool key ctrl+s
  wait "$pinger"
  [ "$(stat -c %i "$file")" != "$inode" ] || echo "  (the save had not landed when the pings ended)"
  echo "$1: $(cat "$work/gaps")"
  # The program is strace's child; strace ends with it.
  local program
  program=$(pgrep -P "$tracer" | head -n 1)
  kill -KILL "$program"
  for _ in $(seq 100); do has_ended "$program" && has_ended "$tracer" && break; sleep 0.1; done
  end_program "$tracer"
}

echo "each fsync held ${hold} s; $zelvane"
measure "a save of the set-up as opened" ""
if [ -x "${ZELVANE_FORM_FACTS:-}" ]; then
  measure "a save right after typing a mask" typed
else
  echo "(no save after typing: ZELVANE_FORM_FACTS names no form_facts)"
fi
