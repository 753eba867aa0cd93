#pragma once

class QWidget;

// Each Clip control shown or changed in a visible grid is later repainted after a walk over
// all its siblings: thousands of Clips made at once would take minutes. While this lives, the
// grid is out of sight, so its Clips change unseen and the grid is drawn once when it goes.
class TGridUpdatesHeld {
  public:
    explicit TGridUpdatesHeld(QWidget* grid);
    ~TGridUpdatesHeld();
    TGridUpdatesHeld(const TGridUpdatesHeld&) = delete;
    TGridUpdatesHeld& operator=(const TGridUpdatesHeld&) = delete;

  private:
    QWidget* grid_;
    bool wasHidden_;
};
