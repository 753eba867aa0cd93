#pragma once

#include "clips/Board.h"
#include "clips/BudgetPolicy.h"
#include "clips/JournalLink.h"

// The Clip store: the board of Clips, its link to the session journal, and the budget policy
// that keeps its pictures within memory, each with one concern and wired together here: every
// change of the board goes to the journal and to the budget, and the records the journal has on
// disk go to the budget, which may then let pictures leave memory.
class TClipStore {
  public:
    TClipStore();

    TBoard& Board() { return board_; }
    const TBoard& Board() const { return board_; }
    TJournalLink& Journal() { return journal_; }
    const TJournalLink& Journal() const { return journal_; }
    TBudgetPolicy& Budget() { return budget_; }
    const TBudgetPolicy& Budget() const { return budget_; }

  private:
    // In this order: the journal hands the board to disk as it goes, and the budget lets the
    // board's pictures go as the journal has them.
    TBoard board_;
    TJournalLink journal_{board_};
    TBudgetPolicy budget_{board_, journal_};
};
