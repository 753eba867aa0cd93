#include "forms/main/GridUpdatesHeld.h"

#include <QWidget>

TGridUpdatesHeld::TGridUpdatesHeld(QWidget* grid) : grid_(grid), wasHidden_(grid->isHidden()) {
    grid_->hide();
}

TGridUpdatesHeld::~TGridUpdatesHeld() {
    // Held twice (a restore growing the grid), only the outer one shows it again.
    grid_->setVisible(!wasHidden_);
}
