// Accessibility: what a screen reader says for the window's containers and each Clip.
#include <QMenuBar>

#include "forms/main/Kestova.h"
#include "forms/main/ScrollBox.h"
#include "platform/widgets/Image.h"

void TfKestova::NameContainers() {
    centralWidget()->setAccessibleName(QStringLiteral("Vistrel"));
    menuBar()->setAccessibleName(QStringLiteral("Menu bar"));
    pCtls->setAccessibleName(QStringLiteral("Controls"));
    Panel2->setAccessibleName(QStringLiteral("Clips to add"));
    sbMain->setAccessibleName(QStringLiteral("Clips"));
    sbMain->Content()->setAccessibleName(QStringLiteral("Clip grid"));
}

void TfKestova::NameClip(int index) {
    // An empty Clip's thumbnail still holds a square of the empty colour, so the state comes
    // from the Clip image, not from the thumbnail's picture.
    const QSize size = clips_.Size(index);
    IMs[index]->setAccessibleName(
        clips_.Empty(index)
            ? QStringLiteral("Clip %1, empty").arg(index)
            : QStringLiteral("Clip %1, %2 x %3").arg(index).arg(size.width()).arg(size.height()));
}
