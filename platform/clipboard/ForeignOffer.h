#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class TCancelSignal;

// What another program offers on the desktop's clipboard, read apart from Qt's clipboard: Qt
// gives up on a program that takes more than a few seconds to make a large image, and the
// transfer it abandoned goes on to feed the next ones.
class ForeignOffer {
  public:
    virtual ~ForeignOffer() = default;
    // The types the clipboard's owner offers, asked once for each owner: nothing when it did not
    // say within a short limit. Interface thread.
    virtual std::optional<QStringList> Types() = 0;
    // The owner's data of that type, waiting as long as the owner is working on it; the
    // platform's error when it gives up, in plain words. Blocking; any thread.
    virtual QByteArray Read(const QString& type, const TCancelSignal& cancel) = 0;
};
