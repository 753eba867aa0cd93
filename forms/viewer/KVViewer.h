#pragma once

#include <QWidget>

#include "forms/Services.h"

// The full-image viewer: one Clip's picture at full size, reduced, or tiled over the screen.
class TKViewer : public QWidget {
    Q_OBJECT
  public:
    explicit TKViewer(Services services, QWidget* parent = nullptr);

  private:
    Services services_;
};
