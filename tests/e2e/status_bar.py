"""Prints what a screen reader reads in the status bar of the zelvane with
process id PID, through AT-SPI; nothing while it is not on the bus yet.
Usage: status_bar.py PID
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


pid = int(sys.argv[1])
desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    try:
        if app is None or app.get_process_id() != pid:
            continue
        for node in nodes(app):
            if node.get_role() == Atspi.Role.STATUS_BAR:
                print(node.get_name())
                sys.exit(0)
    except GLib.Error:
        pass  # an application that has just gone
