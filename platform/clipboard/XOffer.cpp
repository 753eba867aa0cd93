#include "platform/clipboard/XOffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>

#include "platform/clipboard/XSelection.h"

namespace {

// Each question opens a connection and a thread of its own; ten a second cost next to nothing.
constexpr qint64 kAskIntervalMs = 100;

}  // namespace

XOffer::XOffer() {
    nextAsk_.setSingleShot(true);
    connect(&nextAsk_, &QTimer::timeout, this, &XOffer::Ask);
    // Qt learns of every new owner from the X server (XFixes) and reports it here.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard) {
                    OwnerChanged();
                }
            });
    Ask();
}

XOffer::~XOffer() = default;

void XOffer::OwnerChanged() {
    known_.reset();
    if (!nextAsk_.isActive()) {
        nextAsk_.start(
            static_cast<int>(std::max<qint64>(0, kAskIntervalMs - sinceAsked_.elapsed())));
    }
}

void XOffer::Ask() {
    nextAsk_.stop();
    sinceAsked_.start();
    known_.reset();
    std::erase_if(outdated_, [](const auto& question) {
        return question.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (asking_.valid()) {
        outdated_.push_back(std::move(asking_));
    }
    asking_ = std::async(std::launch::async, [] {
        XSelectionReader reader;
        const quint32 owner = reader.Owner();
        return Answer{owner, reader.Types()};
    });
}

std::optional<QStringList> XOffer::Types() {
    // Only an answer is kept: an owner that was too slow to say its types once (a busy machine)
    // is asked again, or every paste from it would do nothing until the owner changed.
    if (known_ && (!known_->types || known_->owner != XSelectionReader().Owner())) {
        Ask();
    }
    if (!known_) {
        // A change waiting for its question is asked about now: the list is needed.
        if (!asking_.valid() || nextAsk_.isActive()) {
            Ask();
        }
        known_ = asking_.get();
    }
    return known_->types;
}

QByteArray XOffer::Read(const QString& type, const TCancelSignal& cancel) {
    return XSelectionReader({}, &cancel).Read(type);
}
