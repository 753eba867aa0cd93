#pragma once

#include <memory>

class ForeignOffer;
class XCopyOwner;

// Which way pictures go between the program and others, through the clipboard and by drags.
enum class TTransferPlatform {
    // Another program's picture is read, and this program's copy served, on X connections of
    // the program's own.
    X11,
    // Both go through pipes of the program's own beside Qt's clipboard, by the Wayland hook.
    Wayland,
    // Qt's clipboard and drags alone: the tests' offscreen platform, or a fallback.
    QtOnly,
};

// Decided once, when first asked (the application object exists by then). Where the program
// falls back to Qt alone it says so, once, on standard error, with the reason.
TTransferPlatform TransferPlatform();

// The clipboard's readers and servers for the platform.
struct TClipboardTransfers {
    // Reads other programs' offers; null: through Qt's clipboard.
    std::unique_ptr<ForeignOffer> paste;
    // Serves this program's copy on X11; null elsewhere, or when the X server cannot be reached.
    std::unique_ptr<XCopyOwner> x11Copy;
    // Whether this program's copy is streamed to each Wayland reader apart from Qt.
    bool streamsWaylandCopy = false;
};

TClipboardTransfers MakeClipboardTransfers();
