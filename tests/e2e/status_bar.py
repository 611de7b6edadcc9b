"""Prints what a screen reader reads in the status bar of the zelvane with
process id PID, through AT-SPI; nothing while it is not on the bus yet.
Usage: status_bar.py PID
"""
import sys

from atspi_tree import Atspi, nodes_of

for node in nodes_of(int(sys.argv[1])):
    if node.get_role() == Atspi.Role.STATUS_BAR:
        print(node.get_name())
        sys.exit(0)
