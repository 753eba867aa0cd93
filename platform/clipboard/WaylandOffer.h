#pragma once

#include "platform/clipboard/ForeignOffer.h"

// The Wayland clipboard's offer, as Qt holds it: Qt keeps the offer's types from the
// compositor's events, so asking them never waits. Qt's reader gives up after a second of
// silence on the pipe, so the data is asked of the offer with a pipe of the program's own (the
// offer followed as Qt gets it, WaylandSelection), read as long as the limits allow.
class WaylandOffer : public ForeignOffer {
  public:
    std::optional<QStringList> Types() override;
    QByteArray Read(const QString& type, const TCancelSignal& cancel) override;
};
