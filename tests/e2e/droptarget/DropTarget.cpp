// Another program that takes pictures dropped on it, as a file manager, a browser or a chat
// window does: it asks for the dropped file (text/uri-list), reads it at once, and for the image
// data (image/png), and keeps what it got in a folder of the test's. It prints "entered" once it
// has told the source it takes a drag that came over it, and "dropped" with what it received
// once a drop is over.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

#include "OtherWindows.h"

namespace {

bool Keep(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt's Wayland offer gives up on a pipe silent for a second, as a source that makes a large
// picture's PNG when the drag starts is at first; other toolkits' receivers wait for it. This one
// waits as they do, asking again for a while.
QByteArray ImageData(const QMimeData& data) {
    const bool wayland = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    const QDeadlineTimer deadline(wayland ? 60000 : 0);
    QByteArray bytes = data.data(QStringLiteral("image/png"));
    while (bytes.isEmpty() && !deadline.hasExpired()) {
        bytes = data.data(QStringLiteral("image/png"));
    }
    return bytes;
}

class DropTarget : public QWidget {
  public:
    explicit DropTarget(QString folder) : folder_(std::move(folder)) {
        setWindowTitle(QStringLiteral("Drop Target"));
        setAcceptDrops(true);
    }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        event->acceptProposedAction();
        // Qt answers the display once the event is handled; the timer's turn comes after that.
        QTimer::singleShot(0, [] {
            std::printf("entered\n");
            std::fflush(stdout);
        });
    }

    void dropEvent(QDropEvent* event) override {
        const QMimeData* data = event->mimeData();
        QStringList received;
        const QList<QUrl> urls = data->urls();
        if (urls.size() == 1 && urls[0].isLocalFile() &&
            Keep(QDir(folder_).filePath(QStringLiteral("file.png")),
                 ReadFile(urls[0].toLocalFile()))) {
            received << QStringLiteral("file:") + QFileInfo(urls[0].toLocalFile()).fileName();
        }
        if (Keep(QDir(folder_).filePath(QStringLiteral("data.png")), ImageData(*data))) {
            received << QStringLiteral("image/png");
        }
        event->acceptProposedAction();
        std::printf("dropped %s\n", qPrintable(received.join(u' ')));
        std::fflush(stdout);
    }

  private:
    QString folder_;
};

}  // namespace

// Arguments: the window's x and y on the screen, then the folder to keep what was dropped in.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: vistrel_drop_target X Y FOLDER\n");
        return 2;
    }
    DropTarget target(arguments[3]);
    ShowFlat(target, kDropTargetColour, arguments[1].toInt(), arguments[2].toInt());
    return QApplication::exec();
}
