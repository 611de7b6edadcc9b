"""The compare window as a screen reader finds it, read through AT-SPI.

The form shows the ORVEX example; the file compared differs in the mask.
The window is named by its title, its list has the focus and is named by the
words above it, with its columns' headings, the row's cells and buttons that
read as their labels; Alt+T takes the row into the form, Escape closes the
window, and Ctrl+Z takes the take back.
Usage: compare_window.py WINDOW_ID
"""
import subprocess
import sys

from atspi_tree import Atspi, application, nodes, wait_for

window_id = sys.argv[1]
failures = []


def dialog(app):
    return next((n for n in nodes(app) if n.get_role() == Atspi.Role.DIALOG and
                 n.get_state_set().contains(Atspi.StateType.SHOWING)), None)


def focused(root):
    return next((n for n in nodes(root) if n.get_state_set().contains(Atspi.StateType.FOCUSED)), None)


def mask_text(app):
    frame = next(n for n in nodes(app) if n.get_role() == Atspi.Role.FRAME)
    mask = next(n for n in nodes(frame) if n.get_role() == Atspi.Role.TEXT and n.get_name() == "Mask")
    return mask.get_text_iface().get_text(0, -1)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


app = wait_for("zelvane on the accessibility bus", application)
window = wait_for("the compare window", lambda: dialog(app))
if window.get_name() != "Compared with \u201cother.zelset\u201d":
    failures.append("the window is named %r" % window.get_name())

# Without a window manager, the window is given the X server's focus as
# one would give it; what GTK focused in it is then told.
shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Compared with "],
                       capture_output=True, text=True).stdout.split()
if shown:
    subprocess.run(["xdotool", "windowfocus", "--sync", shown[0]], check=True)
# The list has the focus, named by the words above it.
table = wait_for("the focus in the window", lambda: focused(window))
if table.get_role() not in (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.TREE):
    failures.append("the focus is on a %s named %r" % (table.get_role_name(), table.get_name()))
if table.get_name() != "The file differs from the form in 1 input:":
    failures.append("the list is named %r" % table.get_name())
iface = table.get_table_iface()
if iface is None:
    failures.append("the list is no table")
else:
    headings = [iface.get_column_description(i) for i in range(iface.get_n_columns())]
    if headings != ["Input", "Form", "File"]:
        failures.append("the columns are headed %s" % headings)
    cells = [iface.get_accessible_at(0, i).get_name() for i in range(iface.get_n_columns())]
    if cells != ["Mask", "testmask", "othermask"]:
        failures.append("the row reads %s" % cells)
buttons = [n.get_name() for n in nodes(window) if n.get_role() == Atspi.Role.PUSH_BUTTON and
           n.get_state_set().contains(Atspi.StateType.SHOWING)]
if buttons != ["Take", "Take All", "Close"]:
    failures.append("the buttons are %s" % buttons)

# Alt+T takes the row: the form's mask is the file's, and nothing differs.
key("alt+t")
wait_for("the file's mask in the form", lambda: mask_text(app) == "othermask")
wait_for("the list to say nothing differs",
         lambda: table.get_name() == "No input differs now." or
         any(n.get_name() == "No input differs now." for n in nodes(window)))
key("Escape")
wait_for("the window to close", lambda: dialog(app) is None)
subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
key("ctrl+z")
wait_for("Undo to take the take back", lambda: mask_text(app) == "testmask")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
