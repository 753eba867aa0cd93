#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/clipboard/TransferLimits.h"

class TCancelSignal;

// Reads the X clipboard (the CLIPBOARD selection) on a connection and a window of its own, with
// incremental (INCR) transfers of any size. Each reader is used for one question and then
// destroyed, so a transfer that was given up can never feed a later one: what its owner still
// sends goes to a window that is gone. Blocking; meant for a thread other than the interface's.
class XSelectionReader {
  public:
    // `display` as in DISPLAY (empty: the DISPLAY of the environment); `cancel` may be null.
    explicit XSelectionReader(const QByteArray& display = {},
                              const TCancelSignal* cancel = nullptr);
    ~XSelectionReader();
    XSelectionReader(const XSelectionReader&) = delete;
    XSelectionReader& operator=(const XSelectionReader&) = delete;

    // The window that owns the clipboard: 0 when none or the display cannot be reached. The X
    // server answers this, never the owner, so it takes no longer than a round trip.
    quint32 Owner();
    // The types the owner offers (empty when the clipboard has no owner); nothing when the
    // owner did not answer within the limit or the display cannot be reached.
    std::optional<QStringList> Types(int limitMs = kTypeListLimitMs);
    // The owner's data of that type; the platform's error, in plain words, when the owner
    // refused, did not answer or stopped within the limits, went away, or the data is too large,
    // or when the cancel signal was raised.
    QByteArray Read(const QString& type, const TTransferLimits& limits = {});

  private:
    struct Session;
    std::unique_ptr<Session> x_;
};
