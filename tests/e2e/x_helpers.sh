# Waiting and pressing keys in a program under an X server without a window
# manager. Sourced by the end-to-end tests.
# shellcheck shell=bash

# shellcheck source=../support/sample.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/sample.sh"
# shellcheck source=../support/form_places.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/form_places.sh"

# What a test starts and makes is undone here when it ends, by one trap:
# the programs it started are ended with what they started in turn (the
# program strace traces), then what it asked to be done at the end runs,
# the latest first, and the folders it made go.
started_pids=() end_actions=() made_folders=()
# Registers programs the test started.
started() { started_pids+=("$@"); }
# Starts a program in the background, registered; sets pid.
launch() { # command...
  "$@" &
  pid=$!
  started "$pid"
}
# Runs a command when the test ends.
at_end() { end_actions+=("$*"); }
# Makes a folder (mktemp -d with the arguments given) that goes when the
# test ends, and sets the variable named to its path.
new_folder() { # variable, mktemp's arguments...
  local made
  made=$(mktemp -d "${@:2}") || { echo "FAIL: no folder could be made"; exit 1; }
  made_folders+=("$made")
  printf -v "$1" %s "$made"
}
# Its names are its own: the actions it runs may name the test's pid.
clean_up() {
  local started_pid started_child i
  for started_pid in "${started_pids[@]}"; do
    # Only a program that is still this shell's child: its number may have
    # gone to another since it ended.
    [ "$(sed 's/.*) [A-Za-z] \([0-9]*\) .*/\1/' "/proc/$started_pid/stat" 2>/dev/null)" = $$ ] || continue
    for started_child in $(pgrep -P "$started_pid"); do kill -KILL "$started_child" 2>/dev/null || true; done
    kill -KILL "$started_pid" 2>/dev/null || true
    wait "$started_pid" 2>/dev/null || true
  done
  for ((i = ${#end_actions[@]} - 1; i >= 0; i--)); do eval "${end_actions[i]}" || true; done
  [ ${#made_folders[@]} -eq 0 ] || rm -rf "${made_folders[@]}"
}
# Beside what scripts/common.sh ends, where a script uses both.
if declare -F at_exit >/dev/null; then at_exit clean_up; else trap clean_up EXIT; fi

# The program keeps copies of unsaved set-ups and the list of recent files
# in the user's home; every test has a home of its own, removed with it.
new_folder test_home
export XDG_STATE_HOME=$test_home/state XDG_DATA_HOME=$test_home/data

wait_for() { # condition, what
  local _
  for _ in $(seq 100); do
    eval "$1" && return 0
    sleep 0.1
  done
  echo "timed out waiting for $2"
  exit 1
}

# Gives a window the focus and waits for it, at most ten seconds: xdotool's
# own wait has no end when the focus never comes.
focus() { # window
  timeout 10 xdotool windowfocus --sync "$1" || { echo "the focus did not reach window $1"; exit 1; }
}

# Whether a process has ended: gone, or a zombie, which is all an orphan
# stays where the first process reaps nothing (kill -0 still finds it).
has_ended() { # pid
  local state
  state=$(sed 's/.*) //; s/ .*//' "/proc/$1/stat" 2>/dev/null)
  [ -z "$state" ] || [ "$state" = Z ]
}

# Sends a signal to a program the test started and waits, at most ten
# seconds, for it to end.
end_program() { # pid, signal (default KILL)
  local _
  kill -"${2:-KILL}" "$1" 2>/dev/null
  for _ in $(seq 100); do
    if has_ended "$1"; then
      wait "$1" 2>/dev/null
      return 0
    fi
    sleep 0.1
  done
  echo "process $1 did not end on SIG${2:-KILL}"
  exit 1
}

# Without a window manager the focus may arrive after the key; the key is
# pressed again until what it should do has happened.
press_until() { # window, key, condition, what
  local _ __
  for _ in $(seq 5); do
    focus "$1"
    xdotool key "$2"
    for __ in $(seq 20); do
      eval "$3" && return 0
      sleep 0.1
    done
  done
  echo "pressing $2 did not bring $4"
  exit 1
}

# What the bar about a change on disk says in the zelvane of this process,
# its words a line each and then its buttons, read through the
# accessibility bus (the test's own, NO_AT_BRIDGE unset); nothing while no
# bar shows.
bar_words() { # pid
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/info_bar.py" "$1" 2>/dev/null
}
# Whether the process follows changes made in this folder: an inotify watch
# of its own on it, as the kernel lists them.
watches() { # pid, folder
  local inode
  inode=$(printf '%x' "$(stat -c %i "$2")") || return 1
  cat /proc/"$1"/fdinfo/* 2>/dev/null | grep -q "^inotify wd:.* ino:$inode "
}

# The id of the visible window with this title, if any.
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# The GTK file chooser, by the title Open and Save As give it.
chooser() {
  xdotool search --onlyvisible --name '^(Open|Save) zelset file$' 2>/dev/null | head -n 1 | grep .
}
# Types a path into a GTK file chooser and presses Return, again until the
# chooser has gone: keys that reach it before it is ready are lost, and what
# the first try left in the entry is selected and typed over.
# open_location: Ctrl+L first, which Open's chooser needs for a typed path.
choose_path() { # chooser window, path, open_location (yes or no)
  local _ __
  for _ in $(seq 5); do
    focus "$1"
    [ "$3" = no ] || xdotool key ctrl+l
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    for __ in $(seq 20); do
      [ -n "$(xdotool search --onlyvisible --name . 2>/dev/null | grep -x "$1")" ] || return 0
      sleep 0.1
    done
  done
  echo "the chooser did not take $2"
  exit 1
}
# Opens a file through Ctrl+O and the chooser, typing its path.
open_file() { # window, path
  press_until "$1" ctrl+o 'chooser >/dev/null' "the file chooser"
  choose_path "$(chooser)" "$2" yes
}
# The windows a program shows besides this one of it: its open menus,
# choosers and boxes, one id a line.
popups() { # window
  local owner
  owner=$(xdotool getwindowpid "$1" 2>/dev/null) || return 0
  xdotool search --onlyvisible --pid "$owner" 2>/dev/null | grep -vx "$1"
}
# Opens one of the window's menus by its access key, and waits for it.
open_menu() { # window, key
  press_until "$1" "alt+$2" '[ -n "$(popups "$1")" ]' "the menu of Alt+${2^^}"
}
# Waits for a started zelvane's window, or for its offer of a set-up left
# unsaved; sets window.
wait_window() {
  wait_for '[ -n "$(shown "([*]?.+ - )?zelvane")" ] || [ -n "$(shown "Unsaved Set-up")" ]' "the window"
  window=$(shown '([*]?.+ - )?zelvane')
}
# Every visible zelvane window, one id a line.
windows() { xdotool search --onlyvisible --name '^([*]?.+ - )?zelvane$' 2>/dev/null | sort; }
# Starts $zelvane with these arguments and waits for its new window, or for
# its offer of a set-up left unsaved; sets pid (kept in pids too) and window.
pids=()
start() { # ARG...
  local before
  before=$(windows)
  launch "$zelvane" "$@"
  pids+=("$pid")
  wait_for '[ -n "$(comm -13 <(echo "$before") <(windows))" ] || [ -n "$(shown "Unsaved Set-up")" ]' "a new window"
  window=$(comm -13 <(echo "$before") <(windows) | head -n 1)
}
# Whether the window's title says its form holds changes not saved.
unsaved_in() { xdotool getwindowname "$1" 2>/dev/null | grep -q '^[*]'; }
# Clicks into the mask field, at its place on the form, and types over it,
# again until the title says the form holds a change: a window just shown
# may miss the first keys.
type_mask() { # window, text
  local _ __
  for _ in 1 2 3; do
    focus "$1"
    click_input "$1" Mask
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    for __ in $(seq 20); do
      unsaved_in "$1" && return 0
      sleep 0.1
    done
  done
  echo "typing $2 into the mask changed nothing"
  exit 1
}
