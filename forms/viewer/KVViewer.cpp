#include "forms/viewer/KVViewer.h"

#include <algorithm>

#include "platform/desktop/Screen.h"
#include "platform/image/BitmapDraw.h"
#include "platform/widgets/FormStyle.h"
#include "platform/widgets/Image.h"

TKViewer::TKViewer(Services services, QWidget* parent)
    : QWidget(parent), imQV(new TImage(this)), services_(services) {
    SetUpWindow();
    imQV->Stretch = true;
    imQV->setGeometry(0, 0, 230, 238);
    setFixedSize(imQV->size());
    connect(imQV, &TImage::Clicked, this, &TKViewer::imQVClick);
    connect(imQV, &TImage::MouseDown, this, &TKViewer::imQVMouseDown);
    connect(imQV, &TImage::DragRequested, this, &TKViewer::PictureDragRequested);
    connect(imQV, &TImage::MouseEntered, this, &TKViewer::imQVMouseEnter);
}

void TKViewer::SetUpWindow() {
    // A fixed dialog frame: a close box, and neither a minimize nor a maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Clip Viewer"));
    SetRoleColor(*this, QPalette::Window, clBtnFace);
    setFont(LayoutFont(QStringLiteral("Tahoma"), -11));
    // Only the main window ends the program; the viewer never keeps it running.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TKViewer::AssignPicture(const TBitmap& picture) {
    imQV->SetPicture(picture);
    if (!picture.Empty()) {
        imQV->setGeometry(0, 0, picture.Width(), picture.Height());
    }
    setFixedSize(imQV->size());
}

void TKViewer::Show() {
    FormShow();
    move(CentredOnWorkArea());
    show();
    raise();
    activateWindow();
}

QPoint TKViewer::CentredOnWorkArea() const {
    const Screen& screen = services_.screen;
    const QRect workArea = screen.WorkArea();
    const int border = screen.BorderWidth();
    const QSize outer = size() + QSize(2 * border, screen.CaptionHeight() + 2 * border);
    // A window taller than the work area keeps its caption bar on the screen.
    return {std::max(workArea.left() + (workArea.width() - outer.width()) / 2, workArea.left()),
            std::max(workArea.top() + (workArea.height() - outer.height()) / 2, workArea.top())};
}

void TKViewer::FormShow() {
    bmp.Assign(imQV->Picture());
    tiled = false;
    ot = y();
    ol = x();
}

void TKViewer::imQVClick() {
    close();
}

void TKViewer::imQVMouseDown(TImage* /*sender*/, Qt::MouseButton Button,
                             Qt::KeyboardModifiers /*Shift*/, QPoint /*position*/) {
    if (Button != Qt::RightButton) {
        return;
    }
    if (tiled) {
        DrawOrig(ot, ol);
        tiled = false;
    } else {
        DrawTile();
        tiled = true;
    }
}

void TKViewer::imQVMouseEnter() {
    const QString text = QStringLiteral("W: %1 H: %2").arg(imQV->width()).arg(imQV->height());
    imQV->setToolTip(text == QStringLiteral("W: 0 H: 0") ? QStringLiteral("Empty") : text);
}

void TKViewer::DrawOrig(int t, int l) {
    move(l, t);
    AssignPicture(bmp);
    repaint();
}

void TKViewer::DrawTile() {
    // Before the first request there is no picture to repeat.
    if (bmp.Empty()) {
        return;
    }
    const QSize screenSize = services_.screen.ScreenSize();
    // Whole copies only; a picture wider or taller than the screen still shows once.
    const int cols = std::max(screenSize.width() / bmp.Width(), 1);
    const int rows = std::max(screenSize.height() / bmp.Height(), 1);
    AssignPicture(TiledBitmap(bmp, cols, rows));
    move(10, 10);
}
