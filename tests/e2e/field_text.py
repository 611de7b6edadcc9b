"""Prints the text of the input named NAME (as a screen reader names it) in
the zelvane with process id PID, through AT-SPI; nothing while it is not on
the bus yet. Usage: field_text.py PID NAME
"""
import sys

from atspi_tree import Atspi, nodes_of

for node in nodes_of(int(sys.argv[1])):
    if node.get_name() == sys.argv[2] and node.get_role() == Atspi.Role.TEXT:
        print(node.get_text_iface().get_text(0, -1))
        sys.exit(0)
