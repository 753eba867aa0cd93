#pragma once

#include <QObject>
#include <future>
#include <vector>

#include "platform/clipboard/ForeignOffer.h"

// The X clipboard's offer. The list of types is asked in the background as soon as the owner
// changes, so opening a menu or pressing a shortcut never waits for an owner that hangs, and
// kept with the owner's window: a list whose owner has gone by the time it is used, before the
// notification of the change has arrived, is asked again.
class XOffer : public QObject, public ForeignOffer {
  public:
    XOffer();
    ~XOffer() override;

    std::optional<QStringList> Types() override;
    QByteArray Read(const QString& type, const TCancelSignal& cancel) override;

  private:
    struct Answer {
        quint32 owner;
        std::optional<QStringList> types;
    };

    void Ask();

    std::future<Answer> asking_;
    // Questions to owners that have since been replaced; kept until they end by their limit.
    std::vector<std::future<Answer>> outdated_;
    std::optional<Answer> known_;
};
