#include "clips/ClipStore.h"

TClipStore::TClipStore() {
    // The budget hears of a change before the journal, so the pictures past the budget leave
    // memory before the board goes to the journal, both once the current event is over.
    QObject::connect(&board_, &TBoard::Changed, &budget_, &TBudgetPolicy::Schedule);
    QObject::connect(&board_, &TBoard::Changed, &journal_, &TJournalLink::BoardChanged);
    QObject::connect(&journal_, &TJournalLink::Synced, &budget_, &TBudgetPolicy::Synced);
}
