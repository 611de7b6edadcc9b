# Where the form's inputs are in the window, read from the form's own table
# of inputs (form/form_inputs.cpp), for clicks at the design's text size.
# shellcheck shell=bash

form_inputs_table=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../form" && pwd)/form_inputs.cpp
# The form starts below the menu bar, which the table does not hold.
menu_bar_height=26

# "x y" in the window: a quarter into the input, half down it.
input_point() { # spoken name, as the table has it
  local x y w h
  read -r x y w h < <(sed -n "s/^ *{ID_[A-Z_]*, *[^,]*, *\(noPlace\|{[^}]*}\), *{\([0-9]*\), \([0-9]*\), \([0-9-]*\), \([0-9-]*\)}, *\(wxTRANSLATE(\)\{0,1\}\"$1\"[),].*/\2 \3 \4 \5/p" "$form_inputs_table")
  [ -n "$h" ] || { echo "no input \"$1\" in $form_inputs_table" >&2; return 1; }
  [ "$h" -gt 0 ] || h=18
  [ "$w" -gt 0 ] || w=18
  echo "$((x + w / 4)) $((y + menu_bar_height + h / 2))"
}

# Clicks into the input in the window.
click_input() { # window, spoken name
  local point
  point=$(input_point "$2") || exit 1
  # shellcheck disable=SC2086
  xdotool mousemove --window "$1" $point click 1
}
