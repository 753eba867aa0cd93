#include "platform/clipboard/XOffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>

#include "platform/clipboard/XSelection.h"

XOffer::XOffer() {
    // Qt learns of every new owner from the X server (XFixes) and reports it here.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard) {
                    Ask();
                }
            });
    Ask();
}

XOffer::~XOffer() = default;

void XOffer::Ask() {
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
    if (known_ && known_->owner != XSelectionReader().Owner()) {
        Ask();
    }
    if (!known_) {
        if (!asking_.valid()) {
            Ask();
        }
        known_ = asking_.get();
    }
    return known_->types;
}

QByteArray XOffer::Read(const QString& type, const TCancelSignal& cancel) {
    return XSelectionReader({}, &cancel).Read(type);
}
