#pragma once

#include <QObject>
#include <future>
#include <vector>

#include "platform/ForeignOffer.h"

// The X clipboard's offer. The list of types is asked in the background as soon as the owner
// changes, so opening a menu or pressing a shortcut never waits for an owner that hangs.
class XOffer : public QObject, public ForeignOffer {
  public:
    XOffer();
    ~XOffer() override;

    std::optional<QStringList> Types() override;
    QByteArray Read(const QString& type, const TCancelSignal& cancel) override;

  private:
    void Ask();

    std::future<std::optional<QStringList>> asking_;
    // Questions to owners that have since been replaced; kept until they end by their limit.
    std::vector<std::future<std::optional<QStringList>>> outdated_;
    std::optional<std::optional<QStringList>> known_;
};
