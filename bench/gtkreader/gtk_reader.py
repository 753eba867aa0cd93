#!/usr/bin/python3
# A GTK program pasting an image, as GTK viewers and editors do: it reads the clipboard's bytes
# of one type and decodes them into a pixbuf. It stays open and reads each time it is asked, as a
# program already running is asked to paste, so its start-up falls into no timing. Each line on
# standard input names a type; it answers with the picture's size once it holds every pixel, or
# with "failed".
#   gtk_reader.py
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkPixbuf", "2.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GdkPixbuf, GLib, Gtk  # noqa: E402

clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)


def read(mime):
    contents = clipboard.wait_for_contents(Gdk.Atom.intern(mime, False))
    data = contents.get_data() if contents else None
    if not data:
        return None
    try:
        loader = GdkPixbuf.PixbufLoader.new_with_mime_type(mime)
        loader.write(data)
        loader.close()
    except GLib.Error:
        return None
    return loader.get_pixbuf()


print("ready", flush=True)
for line in sys.stdin:
    pixbuf = read(line.strip())
    print(f"{pixbuf.get_width()}x{pixbuf.get_height()}" if pixbuf else "failed", flush=True)
