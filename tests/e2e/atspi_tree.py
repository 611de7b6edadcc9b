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


def nodes_of(pid):
    """Every node of the application with process id pid; none while it is
    not on the bus."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
            yield from nodes(app)
        except GLib.Error:
            pass  # an application that has just gone
