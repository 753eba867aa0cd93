/*
 * Chooses how clipboard data travels, from the name of Qt's platform plugin, and builds the
 * objects for that way. On Wayland the choice also needs the hook in effect and a data device
 * already followed. TransferPlatform() keeps the first answer, and MakeClipboardTransfers() builds
 * anew from it at each call.
 */
#include "platform/clipboard/TransferPlatform.h"

#include <QGuiApplication>

#include "platform/clipboard/ClipboardLog.h"
#include "platform/clipboard/WaylandHook.h"
#include "platform/clipboard/WaylandOffer.h"
#include "platform/clipboard/WaylandSelection.h"
#include "platform/clipboard/XCopyOwner.h"
#include "platform/clipboard/XOffer.h"

namespace {

void TellFallBack(const QString& reason) {
    qCWarning(lcClipboard).noquote() << "falling back to Qt's clipboard:" << reason;
}

// Qt makes its data devices as it starts, before the program asks: a hook in effect has
// followed one by then.
TTransferPlatform OnWayland() {
    // Asked before the devices: without the hook none is followed, and the second message would
    // give the wrong reason.
    if (const QString fault = WaylandHookFault(); !fault.isEmpty()) {
        TellFallBack(fault);
        return TTransferPlatform::QtOnly;
    }
    if (!FollowsDataDevice()) {
        TellFallBack(QStringLiteral(
            "Qt made no Wayland data device the program can follow (no seat, or a newer "
            "protocol version than the program knows)"));
        return TTransferPlatform::QtOnly;
    }
    return TTransferPlatform::Wayland;
}

TTransferPlatform Decide() {
    const QString name = QGuiApplication::platformName();
    if (name == QStringLiteral("xcb")) {
        return TTransferPlatform::X11;
    }
    if (name.startsWith(QStringLiteral("wayland"))) {
        return OnWayland();
    }
    return TTransferPlatform::QtOnly;
}

}  // namespace

TTransferPlatform TransferPlatform() {
    // The first call settles it for the whole run, so a call before Qt has made its data device
    // would leave Wayland on QtOnly for good.
    static const TTransferPlatform platform = Decide();
    return platform;
}

TClipboardTransfers MakeClipboardTransfers() {
    TClipboardTransfers transfers;
    switch (TransferPlatform()) {
        case TTransferPlatform::X11:
            transfers.paste = std::make_unique<XOffer>();
            transfers.x11Copy = XCopyOwner::Make();
            // Only copying falls back here: `paste` still reads through XOffer, and the platform
            // stays X11.
            if (!transfers.x11Copy) {
                TellFallBack(
                    QStringLiteral("Qt serves copies: the X server cannot be reached on "
                                   "a connection of the program's own"));
            }
            break;
        case TTransferPlatform::Wayland:
            transfers.paste = std::make_unique<WaylandOffer>();
            transfers.streamsWaylandCopy = true;
            break;
        // The defaults stand: null pointers and no streaming leave both directions to Qt.
        case TTransferPlatform::QtOnly:
            break;
    }
    return transfers;
}
