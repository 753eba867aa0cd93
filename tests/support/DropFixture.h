#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <set>
#include <vector>

#include "platform/base/FileIO.h"
#include "platform/codecs/BmpWriter.h"
#include "platform/codecs/JpegCodec.h"
#include "platform/widgets/Image.h"
#include "support/MainWindowFixture.h"

// The world of a test of files taken in: the main window's fixture with a folder of picture
// files, and drops sent to the window as a drag from another program brings them.

// A picture whose width tells which file it came from; JPEG keeps sizes exactly.
inline TBitmap Picture(int width, QColor color = Qt::darkCyan) {
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(color);
    TBitmap bitmap;
    bitmap.SetImage(image, TPixelFormat::pf32bit);
    return bitmap;
}

class Drops : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        Window().cbRollOver->setChecked(false);
    }

    // A file named `name` in the test's folder holding a picture `width` pixels wide, as JPEG
    // or BMP by the name's extension when that is one of theirs, else as JPEG.
    QString File(const QString& name, int width) {
        const QString path = files.filePath(name);
        const bool bmp = name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
        WriteWholeFile(path, bmp ? WriteBmp(Picture(width)) : EncodeJpeg(Picture(width)));
        return path;
    }
    QString RawFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        WriteWholeFile(path, bytes);
        return path;
    }

    // A point of thumbnail i, in the client area below the menu bar.
    QPoint OnThumbnail(int i, QPoint inside = {69, 69}) {
        return Probe().IM(i)->mapTo(Window().centralWidget(), inside);
    }

    void DropData(QMimeData& data, QPoint clientPoint,
                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        const QPoint at = Window().centralWidget()->mapTo(&Window(), clientPoint);
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &enter);
        dragAccepted = enter.isAccepted();
        if (!dragAccepted) {
            return;
        }
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &move);
        QDropEvent drop(at, actions, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &drop);
        dropAction = drop.dropAction();
        if (afterRelease) {
            afterRelease();
        }
        QCoreApplication::sendPostedEvents(&Window(), QEvent::MetaCall);
    }

    void Drop(const QStringList& paths, QPoint clientPoint) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        data.setUrls(urls);
        DropData(data, clientPoint);
    }

    // Anywhere on the grid but the selected Clip.
    QPoint OffTheSelection() { return OnThumbnail(Probe().pbFlag() == 10 ? 11 : 10); }

    void OccupyAllBut(const std::set<int>& empty) {
        for (int i = 0; i < Probe().ClipCt(); ++i) {
            if (!empty.contains(i)) {
                Probe().Occupy(i, Picture(500 + i), 0);
            }
        }
    }

    int Width(int i) { return Probe().bmp(i).Width(); }
    int Flag(int i) { return Probe().isDirtyFlag()[i]; }
    std::vector<int> Widths() {
        std::vector<int> widths;
        for (int i = 0; i < Probe().ClipCt(); ++i) {
            widths.push_back(Width(i));
        }
        return widths;
    }
    std::vector<Dialogs::Message> Errors() const {
        std::vector<Dialogs::Message> errors;
        for (const Dialogs::Message& message : dialogs.messages) {
            if (message.icon == Dialogs::Icon::Error) {
                errors.push_back(message);
            }
        }
        return errors;
    }

    QTemporaryDir files;
    bool dragAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
    // Runs between the release of the files and their taking in.
    std::function<void()> afterRelease;
};
