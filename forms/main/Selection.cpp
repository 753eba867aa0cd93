// Selecting Clips: clicks, rollover, the keyboard and the mouse wheel.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>

#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/desktop/Application.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/PaintBox.h"

namespace {
constexpr int kRowLength = 6;
constexpr int kWheelStep = 10;
// Qt reports wheel turns in eighths of a degree; one usual notch is 15 degrees, or 120.
constexpr int kWheelNotch = 120;
}  // namespace

void TfKestova::ClipClick(TImage* sender) {
    clips_.Select(sender->Tag);
    RefreshFrames();
}

// Selects before looking at the button, so a right click moves the selection too; only the left
// button goes on to the full image.
void TfKestova::ClipMouseDown(TImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                              QPoint /*position*/) {
    clips_.Select(sender->Tag);
    RefreshFrames();
    if (shift & Qt::ControlModifier) {
        TApplication::Instance()->ShowMessage(QStringLiteral("This would be a chance to drag"));
    }
    if (button != Qt::LeftButton) {
        return;
    }
    if (cbShowFull->isChecked()) {
        BViewClick();
    }
}

void TfKestova::ClipMouseEnter(TImage* sender) {
    const int i = sender->Tag;
    if (cbRollOver->isChecked()) {
        clips_.Select(i);
        RefreshFrames();
    }
    const QSize size = clips_.Size(i);
    const QString text = QStringLiteral("W: %1 H: %2").arg(size.width()).arg(size.height());
    sender->setToolTip(text == QStringLiteral("W: 0 H: 0") ? QStringLiteral("Empty") : text);
}

void TfKestova::ShowClipPopup(TImage* /*sender*/, QPoint globalPosition) {
    IMPop->popup(globalPosition);
}

// Returns true when the key is used up. Alt+Delete, and the arrows while cbArrowOpt is off, are
// used up too but leave the selection as it was and merely bring it into view.
bool TfKestova::NavigateClips(QKeyEvent* event) {
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    // The grid keeps the arrow keys for scrolling while it has the focus.
    if (arrow && QApplication::focusWidget() == sbMain) {
        return false;
    }
    if (!tab && !arrow && !(key == Qt::Key_Delete && alt)) {
        return false;
    }
    const int ClipCt = clips_.Count();
    // The selection names a Clip of the grid: a trim that removes it selects the last Clip.
    int pbFlag = clips_.Selected();
    if (tab) {
        const bool backwards = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Wraps at both ends: with 12 Clips, forward from 11 gives 0 and backward from 0 gives 11.
        int n = pbFlag + (backwards ? -1 : 1);
        if (n == ClipCt) {
            n = 0;
        }
        if (n < 0) {
            n = ClipCt - 1;
        }
        pbFlag = n;
    } else if (arrow && cbArrowOpt->isChecked()) {
        switch (key) {
            case Qt::Key_Down:
                // Down from the last row wraps to the first. With 18 Clips, 14 is above 11 and
                // becomes 14 - 18 + 6 = 2, the same column; this holds while the count is a
                // multiple of six.
                pbFlag = pbFlag > ClipCt - 7 ? pbFlag - ClipCt + kRowLength : pbFlag + kRowLength;
                break;
            case Qt::Key_Up:
                pbFlag = pbFlag < kRowLength ? pbFlag + ClipCt - kRowLength : pbFlag - kRowLength;
                break;
            case Qt::Key_Left:
                // Left and Right stay within their row: Left from 12 gives 17, and Right from 17
                // gives 12.
                pbFlag = pbFlag % kRowLength == 0 ? pbFlag + 5 : pbFlag - 1;
                break;
            default:
                pbFlag = (pbFlag + 1) % kRowLength == 0 ? pbFlag - 5 : pbFlag + 1;
                break;
        }
    }
    clips_.Select(pbFlag);
    ScrollSelectionIntoView();
    RefreshFrames();
    return true;
}

void TfKestova::ScrollSelectionIntoView() {
    // The selection must name an existing frame, which is why RestoreBoard resizes the grid and
    // rebuilds the Clips before calling this.
    const TPaintBox* frame = PBs[clips_.Selected()];
    const int oldPosition = sbMain->VertPosition();
    const int top = frame->y() - oldPosition;
    if (top + frame->height() > sbMain->height()) {
        sbMain->SetVertPosition(top + oldPosition + frame->height() - sbMain->height() - 1);
    }
    // Read again because the step above may have scrolled. The top edge is tested last, so it wins
    // when a frame is taller than the box.
    const int position = sbMain->VertPosition();
    const int topNow = frame->y() - position;
    if (topNow < 0) {
        sbMain->SetVertPosition(topNow + position);
    }
}

bool TfKestova::TurnWheel(QWheelEvent* event) {
    // Fine-grained wheels send less than a notch at a time, so the rest is carried over: three
    // turns of 50 make 150, which scrolls one step and leaves 30.
    wheelRemainder_ += event->angleDelta().y();
    bool handled = false;
    while (wheelRemainder_ <= -kWheelNotch) {
        wheelRemainder_ += kWheelNotch;
        FormMouseWheelDown(handled);
    }
    while (wheelRemainder_ >= kWheelNotch) {
        wheelRemainder_ -= kWheelNotch;
        FormMouseWheelUp(handled);
    }
    // The grid is the only thing in the window that the wheel moves.
    return true;
}

void TfKestova::FormMouseWheelDown(bool& /*Handled*/) {
    // The scroll bar keeps the value within its range, so neither direction needs a test at the
    // ends.
    sbMain->SetVertPosition(sbMain->VertPosition() + kWheelStep);
}

void TfKestova::FormMouseWheelUp(bool& /*Handled*/) {
    sbMain->SetVertPosition(sbMain->VertPosition() - kWheelStep);
}
