#!/usr/bin/env bash
# As a person would, with the keyboard: a file opened and changed, Ctrl+N
# asks first and then gives the empty form of a start; a template placed in
# the user's folder is taken from File > New from Template into an unnamed
# form, whose Ctrl+S asks where to save and leaves the template as it was.
set -u
source "$(dirname "$0")/x_helpers.sh"
zelvane=$1
new_folder work
templates=$XDG_DATA_HOME/zelvane/templates
mkdir -p "$templates"
template="$templates/night template.zelset"
SAMPLE=talm3_direct write_sample "$template"
grep -q '^INSTRUMENT            TALM3$' "$template" && grep -q '^MASK                  deep2$' "$template" ||
  { echo "the template is not the TALM3 direct example"; exit 1; }
cp "$template" "$work/expected"
cp "$template" "$work/night.zelset"

title() { xdotool getwindowname "$window" 2>/dev/null; }
start
open_file "$window" "$work/night.zelset"
wait_for '[ "$(title)" = "night.zelset - zelvane" ]' "the file's title"
type_mask "$window" changed
wait_for '[ "$(title)" = "*night.zelset - zelvane" ]' "the change in the title"

# Ctrl+N asks as Open does; "Open without Saving" gives the form of a start.
press_until "$window" ctrl+n '[ -n "$(shown "Unsaved Changes")" ]' "the question about unsaved changes"
press_until "$(shown "Unsaved Changes")" alt+w '[ -z "$(shown "Unsaved Changes")" ]' "the question to close"
wait_for '[ "$(title)" = zelvane ]' "the title of an empty form"
cmp -s "$work/night.zelset" "$work/expected" || fail "Ctrl+N wrote to the file shown before"

# File, New from Template, its first entry: the user's own come before
# any installed.
open_menu "$window" f
xdotool key t
wait_for '[ "$(popups "$window" | wc -l)" -ge 2 ]' "the menu of templates"
xdotool key Return
wait_for '[ "$(title)" = "*Untitled - zelvane" ]' "the template's set-up in an unnamed form"

press_until "$window" ctrl+s 'chooser >/dev/null' "the chooser that Save opens for an unnamed form"
choose_path "$(chooser)" "$work/tonight.zelset" no
wait_for '[ -f "$work/tonight.zelset" ]' "the save"
cmp -s "$work/tonight.zelset" "$work/expected" || fail "the set-up saved is not the template's"
cmp -s "$template" "$work/expected" || fail "the template was written to"

press_until "$window" ctrl+q 'has_ended $pid' "zelvane to quit"
wait "$pid" || fail "zelvane exited with status $?"
finish "Ctrl+N and a template taken from the menu give unnamed forms; the template is untouched"
