"""The accessibility bus as the end-to-end tests read it: the AT-SPI
bindings, and a walk over everything an application shows there."""
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402,F401

# Debian 12's bindings warn about the component interface's old name.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)
