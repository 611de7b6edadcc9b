"""Prints the text of the input named NAME (as a screen reader names it) in
the zelvane with process id PID, through AT-SPI; nothing while it is not on
the bus yet. Usage: field_text.py PID NAME
"""
import sys

from atspi_tree import Atspi, GLib, nodes

pid = int(sys.argv[1])
name = sys.argv[2]
desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    try:
        if app is None or app.get_process_id() != pid:
            continue
        for node in nodes(app):
            if node.get_name() == name and node.get_role() == Atspi.Role.TEXT:
                print(node.get_text_iface().get_text(0, -1))
                sys.exit(0)
    except GLib.Error:
        pass  # an application that has just gone
