#include "platform/desktop/DisplayLoss.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <mutex>

namespace {

std::function<void()> lostDisplay;
unsigned boundSeconds = 0;
QtMessageHandler qtHandler = nullptr;
std::once_flag handled;

// Qt's platform plugins say so in these words before they end the program: "The X11
// connection broke", "The Wayland connection broke", "The Wayland connection experienced a
// fatal error".
bool SaysTheDisplayIsGone(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.contains(QLatin1String(" connection ")) &&
           (message.contains(QLatin1String("broke")) ||
            message.contains(QLatin1String("experienced a fatal error")));
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qtHandler) {
        qtHandler(type, context, message);
    }
    if (lostDisplay && SaysTheDisplayIsGone(type, message)) {
        // Qt's event thread and the main thread may both find the connection gone, and either
        // ends the program as soon as it has said so: the second waits here for the first.
        std::call_once(handled, [] {
            ::alarm(boundSeconds);
            lostDisplay();
        });
    }
}

}  // namespace

TDisplayLoss::TDisplayLoss(std::function<void()> lost, std::chrono::seconds bound) {
    lostDisplay = std::move(lost);
    boundSeconds = static_cast<unsigned>(bound.count());
    qtHandler = qInstallMessageHandler(OnMessage);
}

TDisplayLoss::~TDisplayLoss() {
    qInstallMessageHandler(qtHandler);
    qtHandler = nullptr;
    lostDisplay = nullptr;
}
