"""Prints what a screen reader reads in the info bar shown in the zelvane
with process id PID, through AT-SPI: its texts, one a line, then its buttons
as "[Name]"; nothing while no bar is shown.
Usage: info_bar.py PID
"""
import sys

from atspi_tree import Atspi, nodes, nodes_of


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


for bar in nodes_of(int(sys.argv[1])):
    if bar.get_role() == Atspi.Role.INFO_BAR and showing(bar):
        shown = [n for n in nodes(bar) if showing(n)]
        for node in shown:
            if node.get_role() == Atspi.Role.LABEL:
                print(node.get_name())
        for node in shown:
            if node.get_role() == Atspi.Role.PUSH_BUTTON:
                print("[%s]" % node.get_name())
        sys.exit(0)
