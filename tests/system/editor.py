#!/usr/bin/python3
"""A person's editor for the desktop tests: a window that takes the keyboard when it opens and writes
what is typed into it to the file named on the command line, after every key."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

typed = sys.argv[1]
open(typed, "w").close()

window = Gtk.Window(title="Editor de texto")
window.set_default_size(400, 120)
window.move(100, 150)
entry = Gtk.Entry()


def keep(field):
    with open(typed, "w") as out:
        out.write(field.get_text())


entry.connect("changed", keep)
window.add(entry)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
