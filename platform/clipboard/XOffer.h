#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <future>
#include <vector>

#include "platform/clipboard/ForeignOffer.h"

// The X clipboard's offer. The list of types is asked in the background as soon as the owner
// changes, so opening a menu or pressing a shortcut never waits for an owner that hangs, and
// kept with the owner's window: a list whose owner has gone by the time it is used, before the
// notification of the change has arrived, is asked again. A program may take and give up the
// clipboard a thousand times a second: changes that come closer together than a bound are asked
// about once, for the latest owner, unless a paste or a menu needs the list sooner.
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

    void OwnerChanged();
    void Ask();

    std::future<Answer> asking_;
    // Questions to owners that have since been replaced; kept until they end by their limit.
    std::vector<std::future<Answer>> outdated_;
    std::optional<Answer> known_;
    // Runs while an owner change waits for its question.
    QTimer nextAsk_;
    QElapsedTimer sinceAsked_;
};
