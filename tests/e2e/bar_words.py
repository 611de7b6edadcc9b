"""Prints what the bar about a change on disk says in the zelvane with
process id PID, a label a line, through AT-SPI; nothing while no bar shows
or the program is not on the bus yet. Usage: bar_words.py PID
"""
import sys

from atspi_tree import Atspi, nodes, nodes_of


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


for node in nodes_of(int(sys.argv[1])):
    if node.get_role() == Atspi.Role.INFO_BAR and showing(node):
        for label in nodes(node):
            if label.get_role() == Atspi.Role.LABEL and showing(label):
                print(label.get_name())
        sys.exit(0)
