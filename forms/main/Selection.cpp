// Selecting Clips: clicks, rollover, the keyboard and the mouse wheel.
#include <QKeyEvent>
#include <QMenu>

#include "forms/main/Kestova.h"
#include "platform/Image.h"

void TfKestova::ClipClick(TImage* /*sender*/) {}

void TfKestova::ClipMouseDown(TImage* /*sender*/, Qt::MouseButton /*button*/,
                              Qt::KeyboardModifiers /*shift*/, QPoint /*position*/) {}

void TfKestova::ClipMouseEnter(TImage* /*sender*/) {}

void TfKestova::ShowClipPopup(TImage* /*sender*/, QPoint globalPosition) {
    IMPop->popup(globalPosition);
}

bool TfKestova::NavigateClips(QKeyEvent* /*event*/) {
    return false;
}

void TfKestova::FormMouseWheelDown(bool& /*Handled*/) {}

void TfKestova::FormMouseWheelUp(bool& /*Handled*/) {}
