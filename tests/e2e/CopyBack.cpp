/*
 * Fetches the program's copied picture the way another program would, by running xclip in the
 * session. It first waits for the clipboard to change hands and only then asks for the PNG.
 */
#include "CopyBack.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

QByteArray Clipboard(XvfbSession& session, const QString& type, int timeoutMs = 10000) {
    return session.Run(QStringLiteral("xclip"),
                       {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-t"), type, QStringLiteral("-o")},
                       timeoutMs);
}

}  // namespace

QImage CopyBack(XvfbSession& session, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Qt offers this type for an image, while xclip serving a PNG does not, so its presence shows
    // who owns the clipboard.
    while (!Clipboard(session, QStringLiteral("TARGETS")).contains("application/x-qt-image")) {
        if (deadline.hasExpired()) {
            return {};
        }
        session.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+c")});
        QThread::msleep(300);
    }
    return QImage::fromData(Clipboard(session, QStringLiteral("image/png"), 30000), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}
