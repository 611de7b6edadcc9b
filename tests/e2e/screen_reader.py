"""What a screen reader finds in the running program, read through AT-SPI.

Started with an ORVEX long-camera set-up that lacks its mask and angle: every
input is named, Tab and Shift+Tab walk them in the order they read on screen,
one press each, no description is set again as the focus moves, and a refused
Ctrl+S names what is missing under its message. Windows and dialogs are
named by their titles, and a change of the file on disk comes as an info bar
with its text and buttons.
Usage: screen_reader.py WINDOW_ID FILE
"""
import os
import subprocess
import sys

from atspi_tree import Atspi, GLib, application, nodes, wait_for

window_id = sys.argv[1]
shown_file = sys.argv[2]
failures = []

# The inputs the form's table puts on the form for the sample, in its order;
# those named here must be among them, in this order.
INPUTS = subprocess.run([os.environ["ZELVANE_FORM_FACTS"], "inputs"], check=True,
                        capture_output=True, text=True).stdout.splitlines()
KNOWN = ["Observation Date", "Observation Year", "Instrument", "Mask", "Dewar Offset File",
         "Camera", "Mode", "Grating", "N&S", "Grating Order", "Grating Angle",
         "Disperser Misalignment"]
if [name for name in INPUTS if name in KNOWN] != KNOWN:
    failures.append("the table's inputs %s do not hold %s in order" % (INPUTS, KNOWN))


# What a screen reader announces: the object that last took the focus, and
# every description set anew, which Orca speaks again.
focus_events = []
description_events = []


def on_focus(event):
    if event.detail1 == 1:
        focus_events.append(event.source.get_name())


def on_description(event):
    description_events.append(event.source.get_name())


listener = Atspi.EventListener.new(on_focus)
listener.register("object:state-changed:focused")
description_listener = Atspi.EventListener.new(on_description)
description_listener.register("object:property-change:accessible-description")


def focused_name(app):
    return focus_events[-1] if focus_events else None


def key(name):
    subprocess.run(["xdotool", "key", "--window", window_id, name], check=True)


app = wait_for("zelvane on the accessibility bus", application)
frame = wait_for("its window", lambda: next(
    (n for n in nodes(app) if n.get_role() == Atspi.Role.FRAME), None))

# The window is named by its title: the file, saved.
if frame.get_name() != "night.zelset - zelvane":
    failures.append("the window is named %r" % frame.get_name())

# Every input the form shows is named, the way a screen reader speaks it.
focusable = {}
for node in nodes(frame):
    if node.get_state_set().contains(Atspi.StateType.FOCUSABLE) and node.get_role() in (
            Atspi.Role.TEXT, Atspi.Role.CHECK_BOX):
        focusable[node.get_name()] = node
for name in INPUTS:
    if name not in focusable:
        failures.append("no input named %r (found %s)" % (name, sorted(focusable)))
# The table's order is the window's: top to bottom, then left to right.
places = []
for name in INPUTS:
    if name in focusable:
        extents = focusable[name].get_component_iface().get_extents(Atspi.CoordType.WINDOW)
        places.append((extents.y + extents.height // 2, extents.x, name))
# Inputs of one row stand within a few pixels of each other; rows are 50 apart.
for (y0, x0, _), (y1, x1, name) in zip(places, places[1:]):
    if not (y1 - y0 > 12 or (abs(y1 - y0) <= 12 and x1 > x0)):
        failures.append("%s does not read after the input before it on screen: %s" % (name, places))
check_box = focusable.get("N&S")
if check_box is not None and check_box.get_description() != "Nod and shuffle":
    failures.append("N&S is described as %r" % check_box.get_description())

# Tab from the month goes down the form and back round; Shift+Tab goes back.
subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
month = focusable["Observation Date"]
month.get_component_iface().grab_focus()
wait_for("the month to have the focus", lambda: focused_name(app) == "Observation Date")


# One press for each input: every drop-down is one Tab stop.
def walk(key_name):
    seen = []
    for _ in range(len(INPUTS)):
        count = len(focus_events)
        key(key_name)
        wait_for("the focus to move", lambda: len(focus_events) > count, 3)
        seen.append(focused_name(app))
    return seen


while GLib.MainContext.default().iteration(False):
    pass
del description_events[:]
forward = walk("Tab")
if forward != INPUTS[1:] + INPUTS[:1]:
    failures.append("Tab goes %s" % forward)
backward = walk("shift+Tab")
if backward != list(reversed(INPUTS)):
    failures.append("Shift+Tab goes %s" % backward)
while GLib.MainContext.default().iteration(False):
    pass
if description_events:
    failures.append("descriptions set again while the focus moved: %s" % description_events)

# A refused save: the message and, under it, what is missing.
key("ctrl+s")
dialog = wait_for("the refused save's message", lambda: next(
    (n for n in nodes(app) if n.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG)), None))
# Named by its title, not by its icon ("Warning").
if dialog.get_name() != "Error":
    failures.append("the message box is named %r" % dialog.get_name())
texts = [n.get_name() for n in nodes(dialog) if n.get_role() == Atspi.Role.LABEL]
for expected in ("You must enter values for all parameters", "Missing: Mask, Grating Angle"):
    if expected not in texts:
        failures.append("the message box shows %s, not %r" % (texts, expected))
key("Return")
wait_for("the message to go", lambda: not any(
    n.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG) for n in nodes(app)))


# The Edit menu's items read as their labels, Undo naming what it would change.
def menu_items():
    return {n.get_name(): n for n in nodes(app) if n.get_role() == Atspi.Role.MENU_ITEM}


for name in ("Undo", "Redo", "Cut", "Copy", "Paste", "Select All"):
    if name not in menu_items():
        failures.append("no menu item named %r (found %s)" % (name, sorted(menu_items())))
focusable["Mask"].get_component_iface().grab_focus()
wait_for("the mask to have the focus", lambda: focused_name(app) == "Mask")
subprocess.run(["xdotool", "type", "--window", window_id, "ab"], check=True)
wait_for("the item to read Undo Mask", lambda: "Undo Mask" in menu_items())
# Undo moves the focus to the input it changed: its name is heard again.
focusable["Dewar Offset File"].get_component_iface().grab_focus()
wait_for("the dewar offset file to have the focus",
         lambda: focused_name(app) == "Dewar Offset File")
key("ctrl+z")
wait_for("the focus back on the mask", lambda: focused_name(app) == "Mask")
mask_text = focusable["Mask"].get_text_iface()
if mask_text.get_text(0, -1) != "":
    failures.append("after Undo the mask reads %r" % mask_text.get_text(0, -1))
wait_for("the item to read Redo Mask", lambda: "Redo Mask" in menu_items())

# Another program saves the file: with nothing unsaved it is reloaded, and
# an info bar says so, as a label with a push button, the focus unmoved.
with open(shown_file) as f:
    text = f.read()
with open(shown_file + ".new", "w") as f:
    f.write(text.replace("offsets.txt", "theirs.txt"))
os.rename(shown_file + ".new", shown_file)
bar = wait_for("the info bar", lambda: next(
    (n for n in nodes(app) if n.get_role() == Atspi.Role.INFO_BAR and
     n.get_state_set().contains(Atspi.StateType.SHOWING)), None))


def shown_in_bar(role):
    return [n.get_name() for n in nodes(bar)
            if n.get_role() == role and n.get_state_set().contains(Atspi.StateType.SHOWING)]


# The title, then the words below it.
labels = shown_in_bar(Atspi.Role.LABEL)
said = ["\u201cnight.zelset\u201d changed on disk and was reloaded.", "Changed there: Dewar Offset File."]
if labels != said:
    failures.append("the info bar says %s" % labels)
if shown_in_bar(Atspi.Role.PUSH_BUTTON) != ["Close"]:
    failures.append("the info bar's buttons are %s" % shown_in_bar(Atspi.Role.PUSH_BUTTON))
if focused_name(app) != "Mask":
    failures.append("the focus moved to %r" % focused_name(app))

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
