#pragma once

#include <memory>

#include "platform/clipboard/ForeignOffer.h"

class QMimeData;

// The Wayland clipboard's offer, as Qt holds it: Qt keeps the offer's types from the
// compositor's events, so asking them never waits. Qt's reader gives up after a second of
// silence on the pipe, so the data is asked of Qt's offer with a pipe of the program's own,
// read as long as the limits allow.
//
// Qt has no public way to the offer, and a data device of the program's own cannot stand in:
// weston hands data only to the offer it made last for a clipboard, which is Qt's, and mutter
// lets a client have one data device only. So the offer is reached through two functions the
// Qt Wayland library exports for itself, found when the program starts, and only for the Qt
// version whose layout is known, the offer's type and its way back to the data checked each
// time; elsewhere Qt's clipboard serves as before.
class WaylandOffer : public ForeignOffer {
  public:
    // Null where Qt's offer cannot be reached safely.
    static std::unique_ptr<WaylandOffer> Make();
    ~WaylandOffer() override;

    std::optional<QStringList> Types() override;
    QByteArray Read(const QString& type, const TCancelSignal& cancel) override;

    // The functions of Qt's Wayland offer, called with its data-offer interface as `this`.
    struct QtOffer {
        void (*startReceiving)(void* offer, const QString& type, int fd);
        QMimeData* (*mimeData)(void* offer);
    };

  private:
    explicit WaylandOffer(const QtOffer& qt) : qt_(qt) {}
    // Asks the clipboard's owner to write `type` into `fd` through Qt's offer; whether the
    // offer was there to ask. Interface thread.
    bool Ask(const QString& type, int fd) const;

    QtOffer qt_;
};
