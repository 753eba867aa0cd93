#include "forms/main/Kestova.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <functional>

#include "forms/DesktopIdentity.h"
#include "forms/main/ScrollBox.h"
#include "forms/viewer/KVViewer.h"
#include "platform/desktop/Application.h"

namespace {
// The client area below the menu bar of a window of 1147 x 737 with a standard frame.
constexpr QSize kClientSize(1131, 679);

// Runs the keys an item is handed as ambiguous, which the item itself would drop with a warning.
class AmbiguousKeys : public QObject {
  public:
    AmbiguousKeys(QAction* item, std::function<void()> run) : QObject(item), run_(std::move(run)) {
        item->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Shortcut ||
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            return false;
        }
        run_();
        return true;
    }

  private:
    std::function<void()> run_;
};
}  // namespace

TfKestova::TfKestova(Services services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setWindowTitle(QStringLiteral("Vistrel"));
    setWindowIcon(ApplicationIcon());
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildControlPanel(client);
    sbMain = new TScrollbox(client);
    layout->addWidget(pCtls);
    layout->addWidget(sbMain, 1);
    setCentralWidget(client);
    BuildMenus();
    NameContainers();
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

    // The window sees every key before the focused control does, and the wheel wherever it
    // turns.
    qApp->installEventFilter(this);
    TApplication::Instance()->RunReported([this] { FormCreate(); });
}

TfKestova::~TfKestova() {
    qApp->removeEventFilter(this);
    TApplication::Instance()->RunReported([this] { FormDestroy(); });
}

void TfKestova::AttachWindows(TKAbout* about, TKHelpMe* help, TKViewer* viewer) {
    KAbout = about;
    KHelpMe = help;
    KViewer = viewer;
    connect(KViewer, &TKViewer::PictureDragRequested, this,
            [this] { DragClipOut(viewedClip_, KViewer); });
}

std::function<void()> TfKestova::WhenEnabled(QAction* item, void (TfKestova::*enabling)()) {
    return [this, item, enabling] {
        (this->*enabling)();
        if (item->isEnabled()) {
            item->trigger();
        }
    };
}

void TfKestova::AddMenuShortcut(QAction* item, const QKeySequence& keys,
                                std::function<void()> run) {
    // The item shows its keys, but only while its menu is open does the item itself take them:
    // at any other time the keys run as the window's, which first runs the menu's enabling step.
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WidgetShortcut);
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, run);
    // While the menu bar keeps the focus with no menu open (after Alt, or a menu closed with
    // Escape) the item's keys match too, and Qt hands them to one of the two as ambiguous: both
    // then take them as the window does.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, run);
    new AmbiguousKeys(item, run);
}

bool TfKestova::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // A key travels from the focused control up to the window; the preview sees it once,
        // at its first receiver.
        QWidget* focus = QApplication::focusWidget();
        QWidget* first = focus && focus->window() == this ? focus : this;
        if (widget != first) {
            return false;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool dialogKey = NavigateClips(keyEvent);
        int key = keyEvent->key();
        FormKeyDown(key, keyEvent->modifiers());
        // A dialog key never goes on to move the focus between controls.
        return dialogKey || key == 0;
    }
    if (event->type() == QEvent::Wheel) {
        return TurnWheel(static_cast<QWheelEvent*>(event));
    }
    return false;
}

void TfKestova::closeEvent(QCloseEvent* event) {
    // Refused until the handler has decided: an error raised while it saves leaves the window
    // open with its Clips.
    event->ignore();
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    if (action == TCloseAction::caNone) {
        return;
    }
    event->accept();
    // The main window's close ends the program, even while the viewer or help window is open.
    if (action == TCloseAction::caFree) {
        TApplication::Instance()->Terminate();
    }
}
