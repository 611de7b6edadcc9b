"""The accessibility bus as the end-to-end tests read it: the AT-SPI
bindings, and a walk over everything an application shows there."""
import sys
import time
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


def wait_for(what, find, seconds=10):
    """What find gives once it gives something, the bus's events let
    through meanwhile; the test ends, saying what it waited for, when
    nothing comes within the seconds."""
    end = time.time() + seconds
    while time.time() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        found = find()
        if found:
            return found
        time.sleep(0.05)
    sys.exit("timed out waiting for " + what)


def application(name="zelvane"):
    """The running program of this name on the bus, if any."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None
