// Another program that drags files out, as a file manager does: pressing the mouse on its window
// starts a drag of the files named on its command line as a text/uri-list. It prints "accepted"
// when a program under the pointer has taken the drag, and the action the drop target chose
// once the drag ends. On X11 it also says, in the order it handles them,
// each move of the pointer during the drag ("moved X Y", on the screen) and each answer another
// program's drop target gives it ("answered"): Qt's drag sends the target the position of a move
// only when its last position has been answered, so a test can tell which moves reached it.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "OtherWindows.h"

namespace {

void Say(const char* words) {
    std::puts(words);
    std::fflush(stdout);
}

// The pointer's moves, seen before the drag takes them: it must be installed after the drag's
// own filter, which Qt calls later.
class PointerMoves : public QObject {
  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            Say(QStringLiteral("moved %1 %2").arg(at.x()).arg(at.y()).toLatin1().constData());
        }
        return false;
    }
};

// The drop target's XdndStatus messages, seen before the drag takes them.
class TargetAnswers : public QAbstractNativeEventFilter {
  public:
    explicit TargetAnswers(xcb_connection_t* connection) {
        const char* name = "XdndStatus";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        status_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_CLIENT_MESSAGE &&
            static_cast<const xcb_client_message_event_t*>(message)->type == status_) {
            Say("answered");
        }
        return false;
    }

  private:
    xcb_atom_t status_ = XCB_ATOM_NONE;
};

class DragSource : public QWidget {
  public:
    DragSource(QStringList paths, bool reportMoves)
        : paths_(std::move(paths)), reportMoves_(reportMoves) {
        setWindowTitle(QStringLiteral("Drag Source"));
    }

  protected:
    void mousePressEvent(QMouseEvent* /*event*/) override {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths_) {
            urls << QUrl::fromLocalFile(path);
        }
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) {
                Say("accepted");
            }
        });
        PointerMoves moves;
        if (reportMoves_) {
            // Once the drag's loop runs, its filter is in place.
            QTimer::singleShot(0, &moves, [&moves] { qApp->installEventFilter(&moves); });
        }
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        qApp->removeEventFilter(&moves);
        Say(QStringLiteral("dropped %1").arg(static_cast<int>(action)).toLatin1().constData());
    }

  private:
    QStringList paths_;
    bool reportMoves_;
};

}  // namespace

// Arguments: the window's x and y on the screen, then the files to drag.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: vistrel_drag_source X Y FILE...\n");
        return 2;
    }
    std::unique_ptr<TargetAnswers> answers;
    if (const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
        answers = std::make_unique<TargetAnswers>(x11->connection());
        app.installNativeEventFilter(answers.get());
    }
    DragSource source(arguments.mid(3), answers != nullptr);
    ShowFlat(source, kDragSourceColour, arguments[1].toInt(), arguments[2].toInt());
    return QApplication::exec();
}
