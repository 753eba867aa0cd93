// Another program that drags files out, as a file manager does: pressing the mouse on its window
// starts a drag of the files named on its command line as a text/uri-list. It prints "accepted"
// when a program under the pointer has taken the drag, and the action the drop target chose
// once the drag ends.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

#include "OtherWindows.h"

namespace {

class DragSource : public QWidget {
  public:
    explicit DragSource(QStringList paths) : paths_(std::move(paths)) {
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
                Say(QStringLiteral("accepted"));
            }
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        Say(QStringLiteral("dropped %1").arg(static_cast<int>(action)));
    }

  private:
    static void Say(const QString& what) {
        std::printf("%s\n", qPrintable(what));
        std::fflush(stdout);
    }

    QStringList paths_;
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
    DragSource source(arguments.mid(3));
    ShowFlat(source, kDragSourceColour, arguments[1].toInt(), arguments[2].toInt());
    return QApplication::exec();
}
