#include "forms/viewer/KVViewer.h"

TKViewer::TKViewer(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
    setWindowTitle(QStringLiteral("Clip Viewer"));
}
