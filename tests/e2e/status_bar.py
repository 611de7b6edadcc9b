"""Prints what a screen reader reads in the status bar of the zelvane with
process id PID, through AT-SPI; nothing while it is not on the bus yet.
Usage: status_bar.py PID
"""
import sys

from atspi_tree import Atspi, GLib, nodes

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
