#!/usr/bin/python3
# A GTK program owning the clipboard as GTK image viewers and editors do: it makes the PNG only
# when another program asks for it, which takes seconds for a large picture.
#   gtk_owner.py PNG-FILE SECONDS
# PyGObject cannot call Gtk.Clipboard.set_with_data; the selection calls below are what GTK
# builds it on, with the same protocol on the wire (INCR for large data included).
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

path, seconds = sys.argv[1], float(sys.argv[2])
with open(path, "rb") as file:
    png = file.read()
png_atom = Gdk.Atom.intern("image/png", False)


def deliver(widget, selection, info, time_):
    time.sleep(seconds)
    selection.set(png_atom, 8, png)


def lost(widget, event):
    Gtk.main_quit()


window = Gtk.Invisible()
Gtk.selection_add_target(window, Gdk.SELECTION_CLIPBOARD, png_atom, 0)
window.connect("selection-get", deliver)
window.connect("selection-clear-event", lost)
if not Gtk.selection_owner_set(window, Gdk.SELECTION_CLIPBOARD, Gdk.CURRENT_TIME):
    sys.exit(1)
print("ready", flush=True)
Gtk.main()
