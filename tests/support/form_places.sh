# Where the form's inputs are in the window, as the form's own table of
# inputs has them, printed by the helper built with the tests
# (support/form_facts.cpp, named by ZELVANE_FORM_FACTS), for clicks at the
# design's text size.
# shellcheck shell=bash

# The form starts below the menu bar, which the table does not hold.
menu_bar_height=26

# "x y" in the window: a quarter into the input, half down it.
input_point() { # spoken name, as the table has it
  local x y w h
  [ -x "${ZELVANE_FORM_FACTS:-}" ] || { echo "ZELVANE_FORM_FACTS names no built form_facts" >&2; return 1; }
  read -r x y w h < <("$ZELVANE_FORM_FACTS" places | awk -F '\t' -v name="$1" '$1 == name { print $2 }')
  [ -n "$h" ] || { echo "no input \"$1\" in the form's table" >&2; return 1; }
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
