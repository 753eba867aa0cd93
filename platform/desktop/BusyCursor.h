#pragma once

// Shows the busy cursor over the program's windows for as long as it lives, for commands that
// may take longer than a moment. Nested guards are fine: the cursor comes back with the last.
class TBusyCursor {
  public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
